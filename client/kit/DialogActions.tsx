import type { MouseEvent, ReactNode } from 'react';
import { Spinner } from './Spinner';

// A press on these buttons keeps focus in the field: leaving it would show its rule and move the
// buttons from under the pointer.
const keepFocus = (event: MouseEvent) => event.preventDefault();

/** "Cancel" (or `cancelLabel`) and the form's submit button, with a spinner while it submits. */
export function DialogActions({
  onCancel,
  submit,
  isSubmitting,
  onSubmitClick,
  cancelLabel = 'Cancel',
}: {
  onCancel: () => void;
  submit: ReactNode;
  isSubmitting: boolean;
  onSubmitClick?: (event: MouseEvent<HTMLButtonElement>) => void;
  cancelLabel?: string;
}) {
  return (
    <div className="dialog-actions">
      <button type="button" className="button-ghost" onMouseDown={keepFocus} onClick={onCancel}>
        {cancelLabel}
      </button>
      <button type="submit" disabled={isSubmitting} onClick={onSubmitClick}>
        {isSubmitting ? <Spinner size={16} /> : null}
        {submit}
      </button>
    </div>
  );
}

/** The "Forgot password?" link of a password form. */
export function ForgotPasswordButton({ onClick }: { onClick: () => void }) {
  return (
    <button type="button" className="link-button" onMouseDown={keepFocus} onClick={onClick}>
      Forgot password?
    </button>
  );
}
