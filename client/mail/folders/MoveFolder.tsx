import { useCallback, useState, type ReactNode } from 'react';
import { DEFAULT_MAILBOXES_PATH } from '../../core/constants';
import { sortMailboxes } from '../../core/mailboxes';
import type { Mailbox } from '../../core/records';
import { useAppSelector } from '../../core/store/store';
import { Popover } from '../../kit/Popover';
import { MailboxIcon, MoveIcon, PlusIcon } from '../icons';
import { useFolderCommands } from './folderCommands';
import '../mail.css';

type TriggerProps = { onClick: () => void; 'aria-expanded': boolean; 'aria-haspopup': 'dialog' };

export interface MoveFolderProps {
  /** The opener: given the popover's trigger props (and its open state). */
  trigger: (props: TriggerProps, isOpen: boolean) => ReactNode;
  /** A mailbox left out of the choices. */
  removeId?: string;
  onSubmit: (mailbox: Mailbox) => unknown;
  onClose?: () => void;
  showCreate?: boolean;
  /** Leaves out the selected mailbox too. */
  removeSelected?: boolean;
  align?: 'left' | 'right';
  offset?: number;
}

/** Every mailbox a message may be moved to, in sidebar order. */
export function moveChoices(mailboxes: readonly Mailbox[], removeIds: readonly (string | undefined)[]): Mailbox[] {
  return sortMailboxes(
    mailboxes.filter(
      (mailbox) =>
        mailbox.path !== DEFAULT_MAILBOXES_PATH.DRAFTS &&
        mailbox.path !== DEFAULT_MAILBOXES_PATH.SENT &&
        !removeIds.includes(mailbox.id),
    ),
  );
}

/** The destination picker: a "Move to" popover of mailboxes, with "Create new folder" below. */
export function MoveFolder({
  trigger,
  removeId,
  onSubmit,
  onClose,
  showCreate = true,
  removeSelected = true,
  align = 'left',
  offset = 8,
}: MoveFolderProps) {
  const [isOpen, setIsOpen] = useState(false);
  const mailboxes = useAppSelector((state) => state.mailbox.data);
  const selectedId = useAppSelector((state) => state.mailbox.selected?.id);
  const { openCreate } = useFolderCommands();
  const choices = moveChoices(mailboxes, [removeId, removeSelected ? selectedId : undefined]);

  const choose = async (mailbox: Mailbox) => {
    await onSubmit(mailbox);
    setIsOpen(false);
    onClose?.();
  };
  const onOpenChange = useCallback(
    (open: boolean) => {
      setIsOpen(open);
      if (!open) onClose?.();
    },
    [onClose],
  );

  return (
    <Popover isOpen={isOpen} onOpenChange={onOpenChange} trigger={(props) => trigger(props, isOpen)} label="Move to" align={align} offset={offset}>
      <div className="move-folder">
        <p className="move-folder-title">Move to</p>
        <ul className="move-folder-list">
          {choices.map((mailbox) => (
            <li key={mailbox.id}>
              <button type="button" className="move-folder-item" onClick={() => void choose(mailbox)}>
                <MailboxIcon path={mailbox.path} size={18} />
                <span>{mailbox.name}</span>
              </button>
            </li>
          ))}
        </ul>
        {showCreate ? (
          <>
            <hr className="move-folder-separator" />
            <button
              type="button"
              className="move-folder-item"
              onClick={() => {
                setIsOpen(false);
                openCreate();
              }}
            >
              <PlusIcon size={18} />
              <span>Create new folder</span>
            </button>
          </>
        ) : null}
      </div>
    </Popover>
  );
}

/** `MoveFolder` behind a "Move to" button; the chosen mailbox's id goes to `onSubmit`. */
export function MoveTo({ onSubmit, removeId, onClose }: { onSubmit: (mailboxId: string) => unknown; removeId?: string; onClose?: () => void }) {
  return (
    <MoveFolder
      removeId={removeId}
      onClose={onClose}
      onSubmit={(mailbox) => onSubmit(mailbox.id)}
      trigger={(props) => (
        <button type="button" className="toolbar-button" {...props}>
          <MoveIcon size={18} /> Move to
        </button>
      )}
    />
  );
}
