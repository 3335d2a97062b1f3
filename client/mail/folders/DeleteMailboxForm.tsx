import { yupResolver } from '@hookform/resolvers/yup';
import { useForm } from 'react-hook-form';
import * as yup from 'yup';
import { isMobile } from '../../core/device';
import type { Mailbox } from '../../core/records';
import { Modal } from '../../kit/Modal';
import { Spinner } from '../../kit/Spinner';
import { MoveFolder } from './MoveFolder';
import '../mail.css';

export const NO_DESTINATION_TEXT = 'Please move the emails before deleting the folder';

interface DeleteValues {
  destination: string;
  destinationName: string;
}

const DeleteSchema = yup.object({
  destination: yup.string().default('').required(NO_DESTINATION_TEXT),
  destinationName: yup.string().default(''),
});

export function DeleteMailboxForm({
  folder,
  onDelete,
  onCancel,
}: {
  folder: Mailbox;
  onDelete: (destination: string) => Promise<void>;
  onCancel: () => void;
}) {
  const { handleSubmit, setValue, watch, formState, reset } = useForm<DeleteValues>({
    resolver: yupResolver(DeleteSchema),
    mode: 'all',
    defaultValues: { destination: '', destinationName: '' },
  });
  const name = watch('destinationName');

  return (
    <form className="dialog-form" noValidate onSubmit={handleSubmit(({ destination }) => onDelete(destination))}>
      <div className="field">
        <MoveFolder
          removeId={folder.id}
          removeSelected={false}
          showCreate={false}
          align="right"
          offset={8}
          onSubmit={(mailbox) => {
            setValue('destinationName', mailbox.name);
            setValue('destination', mailbox.id, { shouldValidate: true });
          }}
          trigger={(props) => (
            <button type="button" className="delete-folder-field" {...props}>
              <span>{name ? `Move to ${name}` : 'Move emails to...'}</span>
              <span aria-hidden="true">📂</span>
            </button>
          )}
        />
        {formState.errors.destination?.message ? (
          <p className="field-error" role="alert">
            {formState.errors.destination.message}
          </p>
        ) : null}
      </div>
      <div className="dialog-actions">
        {isMobile ? null : (
          <button
            type="reset"
            className="button-ghost"
            onClick={() => {
              reset();
              onCancel();
            }}
          >
            Cancel
          </button>
        )}
        <button type="submit" className="button-danger" disabled={formState.isSubmitting}>
          {formState.isSubmitting ? <Spinner size={16} /> : null} Delete folder
        </button>
      </div>
    </form>
  );
}

export function DeleteMailboxDialog({
  folder,
  onDelete,
  onClose,
}: {
  folder: Mailbox;
  onDelete: (destination: string) => Promise<void>;
  onClose: () => void;
}) {
  return (
    <Modal title="Delete folder" description={isMobile ? 'Choose what to do with emails inside' : undefined} width={450} onClose={onClose}>
      <DeleteMailboxForm folder={folder} onDelete={onDelete} onCancel={onClose} />
    </Modal>
  );
}
