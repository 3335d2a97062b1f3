import { useState } from 'react';
import { isMainMailbox, sortMailboxes } from '../core/mailboxes';
import type { Mailbox } from '../core/records';
import { useAppSelector } from '../core/store/store';
import { Sheet } from '../kit/Sheet';
import { DeleteMailboxDialog } from '../mail/folders/DeleteMailboxForm';
import { useFolderCommands } from '../mail/folders/folderCommands';
import { UnseenBadge } from '../mail/folders/UnseenBadge';
import { useChooseMailbox } from '../mail/folders/useChooseMailbox';
import { CheckIcon, DotsIcon, MailboxIcon, PlusIcon } from '../mail/icons';

// The folder actions open above the menu's level.
const ACTIONS_LEVEL = 22;

export interface MobileMenuFoldersProps {
  /** Closes the menu. */
  onClose: () => void;
  onCreate: () => void;
  onActions: (folder: Mailbox) => void;
}

/** The menu's "Folders" tab: every mailbox, the selected one ticked; custom folders carry their actions. */
export function MobileMenuFolders({ onClose, onCreate, onActions }: MobileMenuFoldersProps) {
  const mailboxes = useAppSelector((state) => state.mailbox.data);
  const selectedId = useAppSelector((state) => state.mailbox.selected?.id);
  const choose = useChooseMailbox({ keepAliasFilter: true });

  return (
    <ul className="mobile-menu-list" aria-label="Folders">
      {sortMailboxes(mailboxes).map((mailbox) => {
        const isSelected = mailbox.id === selectedId;
        return (
          <li key={mailbox.id} className="mobile-menu-row">
            <button
              type="button"
              className="sheet-item mobile-menu-item"
              aria-current={isSelected ? 'page' : undefined}
              onClick={() => {
                choose(mailbox);
                onClose();
              }}
            >
              <MailboxIcon path={mailbox.path} size={22} />
              <span className="mobile-menu-name">{mailbox.name}</span>
              <UnseenBadge count={mailbox.unseen} />
              {isSelected ? <CheckIcon size={18} className="mobile-menu-check" /> : null}
            </button>
            {/* Paths may come in any case from the service. */}
            {isMainMailbox({ path: mailbox.path.toLowerCase() }) ? null : (
              <button type="button" className="mobile-menu-more" aria-label={`${mailbox.name} actions`} onClick={() => onActions(mailbox)}>
                <DotsIcon size={18} />
              </button>
            )}
          </li>
        );
      })}
      <li className="mobile-menu-row">
        <button type="button" className="sheet-item mobile-menu-item" onClick={onCreate}>
          <PlusIcon size={22} />
          <span className="mobile-menu-name">Create new folder</span>
        </button>
      </li>
    </ul>
  );
}

export interface MobileFolderActionsProps {
  folder: Mailbox;
  /** The actions and the dialog they led to are over. */
  onDone: () => void;
  closeMenu: () => void;
  reopenMenu: () => void;
}

/**
 * A custom folder's actions, "Rename folder" and "Delete folder", and the delete sheet. They outlive the
 * menu, which closes before a dialog opens; a rename brings it back when done.
 */
export function MobileFolderActions({ folder, onDone, closeMenu, reopenMenu }: MobileFolderActionsProps) {
  const [isDeleting, setIsDeleting] = useState(false);
  const { openRename } = useFolderCommands();
  if (isDeleting) return <DeleteMailboxDialog folder={folder} onClose={onDone} />;
  return (
    <Sheet title={folder.name} level={ACTIONS_LEVEL} onClose={onDone}>
      <ul className="mobile-menu-list">
        <li className="mobile-menu-row">
          <button
            type="button"
            className="sheet-item mobile-menu-item"
            onClick={() => {
              onDone();
              closeMenu();
              openRename(folder, reopenMenu);
            }}
          >
            <span className="mobile-menu-name">Rename folder</span>
          </button>
        </li>
        <li className="mobile-menu-row">
          <button
            type="button"
            className="sheet-item mobile-menu-item"
            onClick={() => {
              closeMenu();
              setIsDeleting(true);
            }}
          >
            <span className="mobile-menu-name">Delete folder</span>
          </button>
        </li>
      </ul>
    </Sheet>
  );
}
