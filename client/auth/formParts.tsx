import type { KeyboardEvent, ReactNode } from 'react';

export function FieldError({ message }: { message?: string }) {
  return message ? (
    <p className="field-error" role="alert">
      {message}
    </p>
  ) : null;
}

/** The secondary button and the step's submit button. */
export function StepActions({
  onBack,
  back = 'Back',
  submit,
  disabled,
}: {
  onBack: () => void;
  back?: ReactNode;
  submit: ReactNode;
  disabled?: boolean;
}) {
  return (
    <div className="auth-actions">
      <button type="button" className="button-secondary" onClick={onBack}>
        {back}
      </button>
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
