import { yupResolver } from '@hookform/resolvers/yup';
import { useForm } from 'react-hook-form';
import * as yup from 'yup';
import { isMobile } from '../../core/device';
import type { Mailbox } from '../../core/records';
import { Modal } from '../../kit/Modal';
import { Spinner } from '../../kit/Spinner';
import { useFolderCommands } from './folderCommands';
import { MoveFolder } from './MoveFolder';
import '../mail.css';

export const NO_DESTINATION_TEXT = 'Please move the emails before deleting the folder';

// The picker opens above the delete sheet and the sheets under it.
const PICKER_SHEET_LEVEL = 24;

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
          sheetLevel={PICKER_SHEET_LEVEL}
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

/** The delete dialog: moves the folder's emails to the chosen mailbox, deletes it, then closes. */
export function DeleteMailboxDialog({ folder, onClose }: { folder: Mailbox; onClose: () => void }) {
  const { remove } = useFolderCommands();
  return (
    <Modal title="Delete folder" description={isMobile ? 'Choose what to do with emails inside' : undefined} width={450} onClose={onClose}>
      <DeleteMailboxForm
        folder={folder}
        onDelete={async (destination) => {
          await remove(folder, destination);
          onClose();
        }}
        onCancel={onClose}
      />
    </Modal>
  );
}
