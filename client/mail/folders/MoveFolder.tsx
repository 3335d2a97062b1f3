import { useCallback, useState, type ReactNode } from 'react';
import { DEFAULT_MAILBOXES_PATH } from '../../core/constants';
import { sortMailboxes } from '../../core/mailboxes';
import type { Mailbox } from '../../core/records';
import { isMobile } from '../../core/device';
import { useAppSelector } from '../../core/store/store';
import { Popover } from '../../kit/Popover';
import { Sheet } from '../../kit/Sheet';
import { MailboxIcon, MoveIcon, PlusIcon } from '../icons';
import { useFolderCommands } from './folderCommands';
import '../mail.css';
import './moveFolder.css';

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
  /** Desktop popover placement. */
  align?: 'left' | 'right';
  offset?: number;
  /** Mobile sheet stacking level: above the sheet the picker was opened from. */
  sheetLevel?: number;
}

/** Above the default sheet level, so the picker opens over the sheet it is chosen from. */
const MOVE_SHEET_LEVEL = 22;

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

/** The picker's items: the choices with their icons, then "Create new folder" when offered. */
function MoveFolderItems({
  choices,
  iconSize,
  onChoose,
  onCreate,
}: {
  choices: Mailbox[];
  iconSize: number;
  onChoose: (mailbox: Mailbox) => void;
  onCreate?: () => void;
}) {
  return (
    <>
      <ul className="move-folder-list">
        {choices.map((mailbox) => (
          <li key={mailbox.id}>
            <button type="button" className="move-folder-item" onClick={() => onChoose(mailbox)}>
              <MailboxIcon path={mailbox.path} size={iconSize} />
              <span>{mailbox.name}</span>
            </button>
          </li>
        ))}
      </ul>
      {onCreate ? (
        <>
          <hr className="move-folder-separator" />
          <button type="button" className="move-folder-item" onClick={onCreate}>
            <PlusIcon size={iconSize} />
            <span>Create new folder</span>
          </button>
        </>
      ) : null}
    </>
  );
}

/**
 * The destination picker: a "Move to" popover of mailboxes on desktop, a "Move to folder" sheet on
 * mobile, with "Create new folder" below.
 */
export function MoveFolder({
  trigger,
  removeId,
  onSubmit,
  onClose,
  showCreate = true,
  removeSelected = true,
  align = 'left',
  offset = 8,
  sheetLevel = MOVE_SHEET_LEVEL,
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
  // The picker closes first; on mobile, cancelling the dialog brings its sheet back.
  const create = () => {
    setIsOpen(false);
    openCreate(isMobile ? () => setIsOpen(true) : undefined);
  };
  const items = (iconSize: number) => (
    <MoveFolderItems choices={choices} iconSize={iconSize} onChoose={(mailbox) => void choose(mailbox)} onCreate={showCreate ? create : undefined} />
  );

  if (isMobile) {
    return (
      <>
        {trigger({ onClick: () => onOpenChange(!isOpen), 'aria-expanded': isOpen, 'aria-haspopup': 'dialog' }, isOpen)}
        {isOpen ? (
          <Sheet title="Move to folder" level={sheetLevel} onClose={() => onOpenChange(false)} className="move-folder move-folder-sheet">
            {items(24)}
          </Sheet>
        ) : null}
      </>
    );
  }
  return (
    <Popover isOpen={isOpen} onOpenChange={onOpenChange} trigger={(props) => trigger(props, isOpen)} label="Move to" align={align} offset={offset}>
      <div className="move-folder">
        <p className="move-folder-title">Move to</p>
        {items(18)}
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
