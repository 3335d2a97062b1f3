import { yupResolver } from '@hookform/resolvers/yup';
import { useForm } from 'react-hook-form';
import { Link } from 'react-router';
import * as yup from 'yup';
import { FieldError } from '../auth/formParts';
import { PasswordField } from '../auth/PasswordField';
import { LegalLinks } from '../core/layout/AuthWrapper';
import { APP_ROUTES } from '../core/constants';
import { isMobile } from '../core/device';
import type { EncryptedContentAnswer } from '../core/records';
import { Logo } from '../kit/Logo';
import { Spinner } from '../kit/Spinner';
import { WRONG_MESSAGE_PASSWORD_TEXT } from '../mail/protected/UnlockMessageDialog';
import { decryptPasswordContent, type PasswordContent } from '../mail/protected/unlockPasswordMessage';

const EXPIRED_LINES = [
  'The expiration date of this message has passed,',
  'but with Velmor Mail account you will be able to',
  'ensure the privacy of all your messages.',
];

export function ExpiredContentCard() {
  return (
    <section className="encrypted-card encrypted-expired" aria-label="Message is expired">
      <div className="encrypted-expired-icon" aria-hidden="true">
        ⌛️
      </div>
      <h1>Message is expired</h1>
      {isMobile ? (
        <p>{EXPIRED_LINES.join(' ')}</p>
      ) : (
        <p>
          {EXPIRED_LINES.map((line) => (
            <span key={line} className="encrypted-line">
              {line}
            </span>
          ))}
        </p>
      )}
      <Link to={APP_ROUTES.AUTH.SIGN_UP} className="encrypted-button">
        Create a free account
      </Link>
      {isMobile ? null : (
        <LegalLinks className="encrypted-legal" />
      )}
    </section>
  );
}

const UnlockSchema = yup.object({ password: yup.string().required('The field cannot be empty') });

/** Asks for the password; the content opens when it decrypts. */
export function UnlockCard({ answer, onOpen }: { answer: EncryptedContentAnswer; onOpen: (content: PasswordContent) => void }) {
  const { register, handleSubmit, setError, formState } = useForm({
    resolver: yupResolver(UnlockSchema),
    defaultValues: { password: '' },
  });
  const submit = async ({ password }: { password: string }) => {
    const content = await decryptPasswordContent(answer.content, password);
    if (content) onOpen(content);
    else setError('password', { message: WRONG_MESSAGE_PASSWORD_TEXT });
  };
  return (
    <section className="encrypted-card" aria-label="Unlock message">
      <h1>Unlock message</h1>
      <p className="encrypted-description">Enter the password set by the sender</p>
      <form className="dialog-form" noValidate onSubmit={handleSubmit(submit)}>
        <div className="field">
          <label className="dialog-label" htmlFor="encrypted-content-password">
            Password
          </label>
          <PasswordField
            id="encrypted-content-password"
            autoFocus
            autoComplete="off"
            placeholder="Type password here..."
            aria-invalid={Boolean(formState.errors.password)}
            {...register('password')}
          />
          <FieldError message={formState.errors.password?.message} />
        </div>
        {answer.hint ? (
          <div className="field">
            <label className="dialog-label" htmlFor="encrypted-content-hint">
              Password hint
            </label>
            <input id="encrypted-content-hint" readOnly value={answer.hint} />
          </div>
        ) : null}
        <button type="submit" className="encrypted-button" disabled={formState.isSubmitting}>
          {formState.isSubmitting ? <Spinner size={16} /> : null}
          Submit
        </button>
      </form>
    </section>
  );
}

export function SentCard({ onBack }: { onBack: () => void }) {
  return (
    <section className="encrypted-card encrypted-sent" aria-label="Message sent">
      <h1>Message sent</h1>
      <p>
        <span className="encrypted-line">Create an Velmor Mail account to protect your</span>
        <span className="encrypted-line">privacy sending encrypted messages.</span>
      </p>
      <Link to={APP_ROUTES.AUTH.SIGN_UP} className="encrypted-button encrypted-create">
        Create <Logo size={20} /> Velmor Mail account
      </Link>
      <button type="button" className="encrypted-button encrypted-button-secondary" onClick={onBack}>
        Back to message
      </button>
    </section>
  );
}
