import { useForm } from 'react-hook-form';
import { isMobile } from '../core/device';
import { Modal } from '../kit/Modal';
import { Spinner } from '../kit/Spinner';

export type DeleteAccountStep = 'delete' | 'confirm';

export const DELETE_ACCOUNT_TITLE: Record<DeleteAccountStep, string> = {
  delete: 'Delete Velmor Email account',
  confirm: 'Account deleting',
};
export const DELETE_ACCOUNT_DESCRIPTION: Record<DeleteAccountStep, string> = {
  delete: 'This action cannot be undone. All your messages will be deleted with no possibility of recovery.',
  confirm:
    'Are you sure you want to delete your account with all the messages forever? You will not be able to recover it.',
};
export const DELETE_ACCOUNT_LEFT_ACTION: Record<DeleteAccountStep, string> = {
  delete: 'Cancel',
  confirm: 'Delete my account',
};
export const DELETE_ACCOUNT_RIGHT_ACTION: Record<DeleteAccountStep, string> = {
  delete: 'Delete',
  confirm: 'Let’s keep my account',
};

export interface DeleteAccountFormProps {
  step: DeleteAccountStep;
  onClose: () => void;
  /** "Delete" at the first step: the caller verifies the password and reopens the form at "confirm". */
  onVerify: () => void;
  /** "Delete my account". */
  onConfirm: () => Promise<void>;
}

/** The two-step account-deletion dialog. */
export function DeleteAccountForm({ step, onClose, onVerify, onConfirm }: DeleteAccountFormProps) {
  const { handleSubmit, formState } = useForm<{ step: DeleteAccountStep }>({ values: { step } });

  const submit = async (values: { step: DeleteAccountStep }) => {
    if (values.step === 'delete') onVerify();
    else await onConfirm();
  };

  // The red button submits at both steps; its side differs.
  const danger = (
    <button type="submit" className="button-danger" disabled={formState.isSubmitting}>
      {formState.isSubmitting ? <Spinner size={16} /> : null}
      {step === 'delete' ? DELETE_ACCOUNT_RIGHT_ACTION.delete : DELETE_ACCOUNT_LEFT_ACTION.confirm}
    </button>
  );
  const safe = (
    <button type="button" className="button-ghost" onClick={onClose}>
      {step === 'delete' ? DELETE_ACCOUNT_LEFT_ACTION.delete : DELETE_ACCOUNT_RIGHT_ACTION.confirm}
    </button>
  );

  return (
    <Modal title={DELETE_ACCOUNT_TITLE[step]} description={DELETE_ACCOUNT_DESCRIPTION[step]} width={448} onClose={onClose}>
      <form className="dialog-form" noValidate onSubmit={handleSubmit(submit)}>
        <div className={['dialog-actions', isMobile ? 'dialog-actions-stacked' : ''].filter(Boolean).join(' ')}>
          {step === 'delete' ? (
            <>
              {safe}
              {danger}
            </>
          ) : (
            <>
              {danger}
              {safe}
            </>
          )}
        </div>
      </form>
    </Modal>
  );
}
