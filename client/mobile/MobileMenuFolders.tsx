import { useNavigate } from 'react-router';
import { APP_ROUTES } from '../core/constants';
import { isMainMailbox, sortMailboxes } from '../core/mailboxes';
import type { Mailbox } from '../core/records';
import { mailboxSlice } from '../core/store/mailboxSlice';
import { messageSlice } from '../core/store/messageSlice';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { CheckIcon, DotsIcon, MailboxIcon, PlusIcon } from '../mail/icons';

export interface MobileMenuFoldersProps {
  /** Closes the menu. */
  onClose: () => void;
  onCreate: () => void;
  onActions: (folder: Mailbox) => void;
}

/** The menu's "Folders" tab: every mailbox, the selected one ticked; custom folders carry their actions. */
export function MobileMenuFolders({ onClose, onCreate, onActions }: MobileMenuFoldersProps) {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const mailboxes = useAppSelector((state) => state.mailbox.data);
  const selectedId = useAppSelector((state) => state.mailbox.selected?.id);

  // Unlike the sidebar, the menu keeps the alias filter when the inbox is chosen.
  const choose = (mailbox: Mailbox) => {
    if (mailbox.id !== selectedId) {
      dispatch(messageSlice.actions.setIsValidating(true));
      dispatch(mailboxSlice.actions.setSelected(mailbox));
    }
    dispatch(messageSlice.actions.setSelected([]));
    navigate(APP_ROUTES.MAILBOX(mailbox.id));
    onClose();
  };

  return (
    <ul className="mobile-menu-list" aria-label="Folders">
      {sortMailboxes(mailboxes).map((mailbox) => {
        const isSelected = mailbox.id === selectedId;
        return (
          <li key={mailbox.id} className="mobile-menu-row">
            <button
              type="button"
              className="mobile-menu-item"
              aria-current={isSelected ? 'page' : undefined}
              onClick={() => choose(mailbox)}
            >
              <MailboxIcon path={mailbox.path} size={22} />
              <span className="mobile-menu-name">{mailbox.name}</span>
              {mailbox.unseen > 0 ? (
                <span className="folder-unseen" aria-label={`${mailbox.unseen} unread`}>
                  {mailbox.unseen}
                </span>
              ) : null}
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
        <button type="button" className="mobile-menu-item" onClick={onCreate}>
          <PlusIcon size={22} />
          <span className="mobile-menu-name">Create new folder</span>
        </button>
      </li>
    </ul>
  );
}
