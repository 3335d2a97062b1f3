import type { KeyboardEvent, ReactNode } from 'react';

export function FieldError({ message }: { message?: string }) {
  return message ? (
    <p className="field-error" role="alert">
      {message}
    </p>
  ) : null;
}

export function BackButton({ onClick, children = 'Back' }: { onClick: () => void; children?: ReactNode }) {
  return (
    <button type="button" className="button-secondary" onClick={onClick}>
      {children}
    </button>
  );
}

/** A step's secondary control, when it has one, and its submit button. */
export function StepActions({ back, submit, disabled }: { back?: ReactNode; submit: ReactNode; disabled?: boolean }) {
  return (
    <div className="auth-actions">
      {back}
      <button type="submit" disabled={disabled}>
        {submit}
      </button>
    </div>
  );
}

/** Enter in a text area submits its form too, as it does in the single-line fields. */
export function submitOnEnter(event: KeyboardEvent<HTMLFormElement>) {
  if (event.key === 'Enter' && !event.shiftKey && event.target instanceof HTMLTextAreaElement) {
    event.preventDefault();
    event.currentTarget.requestSubmit();
  }
}
