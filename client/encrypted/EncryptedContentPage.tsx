import { useEffect, useMemo, useRef, useState } from 'react';
import { Link, Navigate, useParams } from 'react-router';
import { messageApi } from '../core/api/messageApi';
import { userApi } from '../core/api/userApi';
import { LANDING_URL } from '../core/config';
import { APP_ROUTES } from '../core/constants';
import { isMobile } from '../core/device';
import { resetStore } from '../core/store/resetStore';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { decipherKey, type ContentLink } from '../crypto/passwordMessage';
import { Logo } from '../kit/Logo';
import { Spinner } from '../kit/Spinner';
import type { PasswordContent } from '../mail/protected/unlockPasswordMessage';
import { EncryptedContentMessage } from './EncryptedContentMessage';
import { ENCRYPTED_CONTENT_STEPS, type EncryptedContentStep } from './encryptedMessage';
import { ExpiredContentCard, SentCard, UnlockCard } from './EncryptedContentCards';
import './encryptedContent.css';

/** A session this client holds is ended before anything of the link is shown. */
function useSignedOut(): boolean {
  const dispatch = useAppDispatch();
  const token = useAppSelector((state) => state.user.token);
  const session = useAppSelector((state) => state.user.session);
  const [logout] = userApi.useLogoutMutation();
  const [isDone, setIsDone] = useState(!token);
  const started = useRef(false);

  useEffect(() => {
    if (!token || started.current) return;
    started.current = true;
    sessionStorage.clear();
    const ending = session ? logout([session]).unwrap() : Promise.resolve();
    void ending
      .catch((error: unknown) => console.error('Failed to end the session', error))
      .finally(() => {
        dispatch(resetStore());
        setIsDone(true);
      });
  }, []);
  return isDone;
}

function EncryptedContentHeader() {
  return (
    <header className="encrypted-header">
      <a href={LANDING_URL} target="_blank" rel="noreferrer" className="encrypted-brand">
        <Logo />
        <span>Velmor Mail</span>
      </a>
      <nav className="encrypted-header-actions">
        <Link to={APP_ROUTES.AUTH.SIGN_IN} className="encrypted-button encrypted-button-secondary">
          Sign in
        </Link>
        {isMobile ? null : (
          <Link to={APP_ROUTES.AUTH.SIGN_UP} className="encrypted-button">
            Create a free account
          </Link>
        )}
      </nav>
    </header>
  );
}

function EncryptedContent({ link }: { link: ContentLink }) {
  const isSignedOut = useSignedOut();
  const { data: answer, isLoading, isError, isUninitialized } = messageApi.useGetPasswordEncryptedContentQuery(link.key, {
    skip: !isSignedOut,
  });
  const [step, setStep] = useState<EncryptedContentStep>(ENCRYPTED_CONTENT_STEPS.UNLOCK);
  const [content, setContent] = useState<PasswordContent | null>(null);

  const open = (opened: PasswordContent) => {
    setContent(opened);
    setStep(ENCRYPTED_CONTENT_STEPS.MESSAGE);
  };
  const lock = () => {
    setContent(null);
    setStep(ENCRYPTED_CONTENT_STEPS.UNLOCK);
  };

  if (isUninitialized || isLoading) {
    return (
      <div className="encrypted-loading">
        <Spinner size={32} />
      </div>
    );
  }
  if (isError || !answer) return <ExpiredContentCard />;
  if (step === ENCRYPTED_CONTENT_STEPS.SENT) return <SentCard onBack={() => setStep(ENCRYPTED_CONTENT_STEPS.MESSAGE)} />;
  if (step === ENCRYPTED_CONTENT_STEPS.MESSAGE && content) {
    return <EncryptedContentMessage content={content} link={link} onBack={lock} onSent={() => setStep(ENCRYPTED_CONTENT_STEPS.SENT)} />;
  }
  return <UnlockCard answer={answer} onOpen={open} />;
}

/** "/encrypted-content/<token>": a password-protected message opened from its link, without signing in. */
export function EncryptedContentPage() {
  const { key: token } = useParams();
  const link = useMemo(() => decipherKey(token), [token]);
  if (!link) return <Navigate to={APP_ROUTES.AUTH.SIGN_IN} replace />;
  return (
    <div className="encrypted-page">
      <EncryptedContentHeader />
      <main className="encrypted-main">
        <EncryptedContent key={link.key} link={link} />
      </main>
    </div>
  );
}
