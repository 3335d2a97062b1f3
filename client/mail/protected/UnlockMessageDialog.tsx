import { yupResolver } from '@hookform/resolvers/yup';
import { useForm } from 'react-hook-form';
import * as yup from 'yup';
import { FieldError } from '../../auth/formParts';
import { PasswordField } from '../../auth/PasswordField';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { uiSlice } from '../../core/store/uiSlice';
import { Modal } from '../../kit/Modal';

export const WRONG_MESSAGE_PASSWORD_TEXT = 'The password is incorrect. Please try again.';

const UnlockSchema = yup.object({ password: yup.string().required('Password is required!') });

/**
 * Asks for a password-protected message's password. The opener's `onSuccess(password)` resolves
 * true when the message opened (the dialog closes), false when the password did not fit.
 */
export function UnlockMessageDialog() {
  const dispatch = useAppDispatch();
  const entry = useAppSelector((state) => state.ui.modals.unlockMessage);
  if (!entry.isOpen) return null;
  const close = () => dispatch(uiSlice.actions.modalUnlockMessage({ isOpen: false }));
  const cancel = () => {
    entry.onCancel?.();
    close();
  };
  const unlock = async (password: string) => Boolean(await entry.onSuccess?.(password));
  return <UnlockMessageForm hint={typeof entry.hint === 'string' ? entry.hint : ''} onUnlock={unlock} onCancel={cancel} onDone={close} />;
}

function UnlockMessageForm({
  hint,
  onUnlock,
  onCancel,
  onDone,
}: {
  hint: string;
  onUnlock: (password: string) => Promise<boolean>;
  onCancel: () => void;
  onDone: () => void;
}) {
  const { register, handleSubmit, setError, formState } = useForm({
    resolver: yupResolver(UnlockSchema),
    defaultValues: { password: '' },
  });

  const submit = async ({ password }: { password: string }) => {
    if (await onUnlock(password)) onDone();
    else setError('password', { message: WRONG_MESSAGE_PASSWORD_TEXT });
  };

  return (
    <Modal title="Unlock message" description="Enter the password set by the sender" onClose={onCancel}>
      <form className="dialog-form" noValidate onSubmit={handleSubmit(submit)}>
        <div className="field">
          <label htmlFor="unlock-message-password">Password</label>
          <PasswordField
            id="unlock-message-password"
            autoFocus
            autoComplete="off"
            placeholder="Type password"
            aria-invalid={Boolean(formState.errors.password)}
            {...register('password')}
          />
          <FieldError message={formState.errors.password?.message} />
        </div>
        {hint ? (
          <div className="field">
            <label htmlFor="unlock-message-hint">Password hint</label>
            <input id="unlock-message-hint" readOnly value={hint} />
          </div>
        ) : null}
        <div className="auth-actions">
          <button type="button" className="button-secondary" onClick={onCancel}>
            Cancel
          </button>
          <button type="submit" disabled={formState.isSubmitting}>
            Unlock
          </button>
        </div>
      </form>
    </Modal>
  );
}
