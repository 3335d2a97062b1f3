import { yupResolver } from '@hookform/resolvers/yup';
import { useForm } from 'react-hook-form';
import * as yup from 'yup';
import { isMobile } from '../core/device';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { uiSlice, type ModalEntry } from '../core/store/uiSlice';
import { userSlice } from '../core/store/userSlice';
import { Modal } from '../kit/Modal';
import { DialogActions, ForgotPasswordButton } from '../kit/DialogActions';
import { InfoTip } from '../kit/Tooltip';
import { FieldError } from './formParts';
import { PasswordField } from './PasswordField';

export const WRONG_PASSWORD_TEXT = 'The password is incorrect. Please try again.';
const EMPTY_TEXT = 'The field cannot be empty';
const PASSWORD_TIP = 'Here is the place for the password you use to sign in your account.';

interface VerifyPasswordValues {
  password: string;
}

const VerifyPasswordSchema = yup.object({ password: yup.string().default('').required(EMPTY_TEXT) });


/** The verify-password dialog, opened through the ui slice. Mounted only while open, so closing clears it. */
export function VerifyPasswordDialog() {
  const dispatch = useAppDispatch();
  const entry = useAppSelector((state) => state.ui.modals.password);
  if (!entry.isOpen) return null;
  const cancel = () => {
    entry.onCancel?.();
    dispatch(uiSlice.actions.verifyPassword({ isOpen: false }));
  };
  return (
    <Modal
      title={String(entry.title || 'Verify your identity')}
      description={typeof entry.description === 'string' ? entry.description : undefined}
      width={typeof entry.width === 'number' ? entry.width : 450}
      onClose={cancel}
    >
      <VerifyPasswordForm entry={entry} onCancel={cancel} />
    </Modal>
  );
}

function VerifyPasswordForm({ entry, onCancel }: { entry: ModalEntry; onCancel: () => void }) {
  const dispatch = useAppDispatch();
  const phrases = useAppSelector((state) => state.user.phrases);
  const { register, handleSubmit, setError, reset, formState } = useForm<VerifyPasswordValues>({
    resolver: yupResolver(VerifyPasswordSchema),
    mode: 'all',
    defaultValues: { password: '' },
  });

  const submit = async ({ password }: VerifyPasswordValues) => {
    if (!phrases) return;
    // The key code carries a wasm module: loaded on first use. The password is checked as typed.
    const { getWallet } = await import('../crypto/wallet');
    const result = await getWallet(password, phrases);
    if (!result.success) {
      setError('password', { message: WRONG_PASSWORD_TEXT });
      return;
    }
    dispatch(userSlice.actions.setPassword(password));
    entry.onSuccess?.(password);
    dispatch(uiSlice.actions.verifyPassword({ isOpen: false }));
    reset();
  };

  // The opener hears a cancel, so a screen waiting on the password (a sealed message) does not wait forever.
  const forgot = () => {
    onCancel();
    dispatch(uiSlice.actions.modalRecovery());
  };

  return (
    <form className="dialog-form" noValidate onSubmit={handleSubmit(submit)}>
      <div className="field">
        {isMobile ? null : (
          <span className="dialog-label">
            <label htmlFor="verify-password">Account password</label>
            <InfoTip content={PASSWORD_TIP} />
          </span>
        )}
        <PasswordField
          id="verify-password"
          autoFocus
          autoComplete="current-password"
          placeholder={isMobile ? 'Type password here...' : 'Type your password...'}
          aria-label={isMobile ? 'Account password' : undefined}
          aria-invalid={Boolean(formState.errors.password)}
          {...register('password')}
        />
        <FieldError message={formState.errors.password?.message} />
      </div>
      <ForgotPasswordButton onClick={forgot} />
      <DialogActions onCancel={onCancel} submit={isMobile ? 'Submit' : 'Verify'} isSubmitting={formState.isSubmitting} />
    </form>
  );
}
