import { yupResolver } from '@hookform/resolvers/yup';
import { useState } from 'react';
import { useForm } from 'react-hook-form';
import { toast } from 'react-toastify';
import { FieldError } from '../auth/formParts';
import { PasswordField } from '../auth/PasswordField';
import { buildPasswordChange } from '../auth/recoveryForm';
import { answerError, answerMessage } from '../core/api/answer';
import { settingApi } from '../core/api/settingApi';
import { userApi } from '../core/api/userApi';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { uiSlice } from '../core/store/uiSlice';
import { userSlice } from '../core/store/userSlice';
import { removeDomenFromAddress } from '../core/text';
import { Modal } from '../kit/Modal';
import { DialogActions, ForgotPasswordButton } from '../kit/DialogActions';
import { SettingsChangePasswordSchema, WRONG_CURRENT_PASSWORD_TEXT, type ChangePasswordValues } from './accountForms';


/** The "Password" row; its dialog is mounted only while open, so closing clears the form. */
export function SettingsAccountChangePassword() {
  const dispatch = useAppDispatch();
  const [isOpen, setIsOpen] = useState(false);
  const close = () => setIsOpen(false);
  return (
    <div className="settings-row">
      <div className="settings-row-text">
        <h3>Password</h3>
        <p className="settings-value">•••••••••</p>
      </div>
      {/* The first letter is a Cyrillic Es: the label is kept as the product shows it. */}
      <button type="button" className="button-ghost" aria-label="Change password" onClick={() => setIsOpen(true)}>
        Сhange
      </button>
      {isOpen ? (
        <Modal
          title="Change password"
          description="To create a strong password, use at least 8 symbols including letters, numbers and special symbols"
          width={450}
          onClose={close}
        >
          <SettingsAccountChangePasswordForm
            onClose={close}
            onForgot={() => {
              close();
              dispatch(uiSlice.actions.modalRecovery());
            }}
          />
        </Modal>
      ) : null}
    </div>
  );
}

function failureText(error: unknown, fallback: string): string {
  return answerError(error) ?? answerMessage(error) ?? fallback;
}

export function SettingsAccountChangePasswordForm({ onClose, onForgot }: { onClose: () => void; onForgot: () => void }) {
  const dispatch = useAppDispatch();
  const phrases = useAppSelector((state) => state.user.phrases);
  const profile = useAppSelector((state) => state.user.data);
  const heldPassword = useAppSelector((state) => state.user.password);
  const sessions = useAppSelector((state) => state.setting.sessions);
  const currentSession = useAppSelector((state) => state.user.session);
  const [changePassword] = userApi.useChangePasswordMutation();
  const [logout] = userApi.useLogoutMutation();
  const { register, handleSubmit, setError, formState } = useForm<ChangePasswordValues>({
    resolver: yupResolver(SettingsChangePasswordSchema),
    mode: 'all',
    defaultValues: { password: '', newPassword: '' },
  });

  const submit = async ({ password, newPassword }: ChangePasswordValues) => {
    if (!phrases) return;
    const { getWallet } = await import('../crypto/wallet');
    if (!(await getWallet(password, phrases)).success) {
      setError('password', { message: WRONG_CURRENT_PASSWORD_TEXT });
      return;
    }
    if (!profile) return;
    try {
      const { decryptSeedPhrase } = await import('../crypto/phraseKey');
      const phrase = await decryptSeedPhrase(phrases, password);
      // Sign-in trims what is typed, so the new password is stored trimmed as well.
      const body = await buildPasswordChange(removeDomenFromAddress(profile.address), phrase, newPassword.trim());
      if (!body) throw new Error('Could not derive the phrase key');
      const answer = await changePassword(body);
      if ('error' in answer && answer.error) {
        toast.error(failureText(answer.error, 'Failed to change the password'));
        return;
      }
      dispatch(userSlice.actions.setPhrases(body.encryptedSeedPhrase));
      // Secure mode keeps working: the held password must open the phrase now stored.
      if (heldPassword !== null) dispatch(userSlice.actions.setPassword(newPassword.trim()));
      const others = sessions.filter((session) => session.id !== currentSession).map((session) => session.id);
      if (others.length) {
        await logout(others);
        const refetch = dispatch(settingApi.endpoints.getSessions.initiate(undefined, { forceRefetch: true }));
        await refetch;
        refetch.unsubscribe();
      }
      toast.success('Password has been changed successfully');
      onClose();
    } catch (error) {
      toast.error(error instanceof Error ? error.message : String(error));
    }
  };

  return (
    <form className="dialog-form" noValidate onSubmit={handleSubmit(submit)}>
      <div className="field">
        <label className="dialog-label" htmlFor="change-password-current">
          Current password
        </label>
        <PasswordField
          id="change-password-current"
          autoFocus
          autoComplete="current-password"
          placeholder="Type your password..."
          aria-invalid={Boolean(formState.errors.password)}
          {...register('password')}
        />
        <FieldError message={formState.errors.password?.message} />
      </div>
      <div className="field">
        <label className="dialog-label" htmlFor="change-password-new">
          New password
        </label>
        <PasswordField
          id="change-password-new"
          autoComplete="new-password"
          placeholder="Type new password..."
          aria-invalid={Boolean(formState.errors.newPassword)}
          {...register('newPassword')}
        />
        <FieldError message={formState.errors.newPassword?.message} />
      </div>
      <ForgotPasswordButton onClick={onForgot} />
      <DialogActions onCancel={onClose} submit="Change password" isSubmitting={formState.isSubmitting} />
    </form>
  );
}
