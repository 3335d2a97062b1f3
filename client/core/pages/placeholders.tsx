// Pages whose screens come later; each keeps its route reachable meanwhile.
import { useEffect } from 'react';
import { AuthWrapper } from '../layout/AuthWrapper';
import { userSlice } from '../store/userSlice';
import { useAppDispatch } from '../store/store';

function SignedOutPage({ title }: { title: string }) {
  return (
    <AuthWrapper isShowHeader isShowDocs>
      <h1>{title}</h1>
    </AuthWrapper>
  );
}

export const SignUpPage = () => <SignedOutPage title="Sign up" />;
export const WelcomePage = () => <SignedOutPage title="Welcome" />;
export const RecoveryPage = () => <SignedOutPage title="Recovery" />;

export function DeletedPage() {
  const dispatch = useAppDispatch();
  useEffect(() => {
    dispatch(userSlice.actions.setIsDeleted(false));
  }, [dispatch]);
  return <SignedOutPage title="Account deleted" />;
}

export const EncryptedContentPage = () => <SignedOutPage title="Encrypted message" />;

export function ComposerHost() {
  return null;
}

export function ReaderPage() {
  return <section className="reader-page" />;
}
