import { useState } from 'react';
import { useNavigate } from 'react-router';
import { toast } from 'react-toastify';
import { DeleteAccountForm, type DeleteAccountStep } from '../auth/DeleteAccountForm';
import { answerMessage } from '../core/api/answer';
import { userApi } from '../core/api/userApi';
import { APP_ROUTES } from '../core/constants';
import { resetStore } from '../core/store/resetStore';
import { useAppDispatch } from '../core/store/store';
import { uiSlice } from '../core/store/uiSlice';

const VERIFY_REQUEST = {
  title: 'Verify your identity',
  description: 'To complete deleting, you need to verify your access to the account.',
  width: 450,
};

/** The "Delete account" row and the deletion dialog, which keeps the step it last opened with. */
export function SettingsAccountDelete() {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const [deleteProfile] = userApi.useDeleteProdileMutation();
  const [isOpen, setIsOpen] = useState(false);
  const [step, setStep] = useState<DeleteAccountStep>('delete');

  const open = (at: DeleteAccountStep) => {
    setStep(at);
    setIsOpen(true);
  };

  const verify = () => {
    setIsOpen(false);
    dispatch(uiSlice.actions.verifyPassword({ ...VERIFY_REQUEST, onSuccess: () => open('confirm') }));
  };

  const confirm = async () => {
    const result = await deleteProfile();
    if ('error' in result) {
      const error: unknown = result.error;
      const own = typeof error === 'object' && error !== null && 'message' in error ? String(error.message) : undefined;
      toast.error(own ?? answerMessage(error) ?? 'Failed to delete the account');
      return;
    }
    toast.success('Your account has been successfully deleted');
    // The mark keeps the mailbox guard from sending the user to sign-in on the way out.
    dispatch(resetStore({ isDeleted: true }));
    navigate(APP_ROUTES.AUTH.DELETED);
  };

  return (
    <div className="settings-row">
      <div className="settings-row-text">
        <h3>Delete account</h3>
        <p className="settings-hint">This action can’t be undone</p>
      </div>
      <button type="button" className="button-danger" onClick={() => open('delete')}>
        Delete
      </button>
      {isOpen ? (
        <DeleteAccountForm step={step} onClose={() => setIsOpen(false)} onVerify={verify} onConfirm={confirm} />
      ) : null}
    </div>
  );
}
