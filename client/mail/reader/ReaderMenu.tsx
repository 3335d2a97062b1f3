import { useState } from 'react';
import { isMobile } from '../../core/device';
import type { Message } from '../../core/records';
import { Sheet } from '../../kit/Sheet';
import { MoveTo } from '../folders/MoveFolder';
import { DotsIcon } from '../icons';
import type { ThreadOrder } from './sortThreads';
import { useReaderMenu } from './useReaderMenu';

export interface ReaderMenuProps {
  message: Message;
  /** The thread's other messages, which the selection may hold. */
  threadMessages: Message[];
  order: ThreadOrder;
  onOrderChange: (order: ThreadOrder) => void;
}

type MenuActions = ReturnType<typeof useReaderMenu>;

/** The reader's toolbar: back or select-all, then the actions on the shown message or the selected thread messages. */
export function ReaderMenu({ message, threadMessages, order, onOrderChange }: ReaderMenuProps) {
  const actions = useReaderMenu(message, threadMessages);
  if (isMobile) return <ReaderMenuMobile message={message} actions={actions} />;
  return (
    <div className="reader-menu" role="toolbar" aria-label="Message actions">
      {actions.hasSelection ? (
        <label className="reader-select-all">
          <input type="checkbox" checked onChange={actions.toggleAll} aria-label="Select all" />
          {actions.selectedCount}
        </label>
      ) : (
        <button type="button" className="reader-back" aria-label="Back" onClick={actions.back}>
          ←
        </button>
      )}
      <div className="reader-menu-actions">
        <button type="button" onClick={() => void actions.trash()}>
          {actions.inTrash ? 'Delete forever' : 'Trash'}
        </button>
        <button type="button" onClick={actions.junk}>
          {actions.inJunk ? 'Not Junk' : 'Junk'}
        </button>
        <span className="reader-menu-rule" aria-hidden="true" />
        {actions.canMove ? <MoveTo onSubmit={actions.moveTo} removeId={message.mailbox} /> : null}
        <button type="button" onClick={actions.toggleRead}>
          {actions.isRead ? 'Mark as unread' : 'Mark as read'}
        </button>
        <button type="button" onClick={actions.toggleStar}>
          {actions.isStarred ? 'Remove star' : 'Mark as starred'}
        </button>
        <button type="button" onClick={() => onOrderChange(order === 'default' ? 'reversed' : 'default')}>
          {order === 'default' ? 'Oldest' : 'Newest'} first
        </button>
      </div>
    </div>
  );
}

/** Phones: "Back" and the "Choose action" sheet; while thread messages are selected, a bar of their actions. */
function ReaderMenuMobile({ message, actions }: { message: Message; actions: MenuActions }) {
  const [isSheetOpen, setIsSheetOpen] = useState(false);
  const close = () => setIsSheetOpen(false);
  const run = (action: () => unknown) => () => {
    close();
    void action();
  };
  return (
    <>
      <div className="reader-menu reader-menu-mobile" role="toolbar" aria-label="Message actions">
        <button type="button" className="reader-back" onClick={actions.back}>
          Back
        </button>
        <button type="button" className="reader-icon-button" aria-label="Actions" aria-haspopup="dialog" onClick={() => setIsSheetOpen(true)}>
          <DotsIcon size={22} />
        </button>
      </div>
      {isSheetOpen ? (
        <Sheet title="Choose action" onClose={close}>
          <ul className="reader-sheet-list sheet-list">
            <li>
              <button type="button" onClick={run(actions.trash)}>
                {actions.inTrash ? 'Delete forever' : 'Trash'}
              </button>
            </li>
            <li>
              <button type="button" onClick={run(actions.junk)}>
                {actions.inJunk ? 'Not Junk' : 'Junk'}
              </button>
            </li>
            {actions.canMove ? (
              <li>
                <MoveTo onSubmit={actions.moveTo} removeId={message.mailbox} onClose={close} />
              </li>
            ) : null}
            <li>
              <button type="button" onClick={run(actions.toggleRead)}>
                {actions.isRead ? 'Mark as unread' : 'Mark as read'}
              </button>
            </li>
            <li>
              <button type="button" onClick={run(actions.toggleStar)}>
                {actions.isStarred ? 'Remove star' : 'Mark as starred'}
              </button>
            </li>
          </ul>
        </Sheet>
      ) : null}
      {actions.hasSelection ? (
        <div className="bottom-bar reader-selection-bar" role="toolbar" aria-label="Selected messages">
          <button type="button" onClick={actions.toggleRead}>
            {actions.isRead ? 'Unread' : 'Read'}
          </button>
          <button type="button" onClick={actions.toggleStar}>
            {actions.isStarred ? 'Remove star' : 'Mark starr'}
          </button>
          <button type="button" onClick={actions.junk}>
            {actions.inJunk ? 'Not Junk' : 'Junk'}
          </button>
          <button type="button" onClick={() => void actions.trash()}>
            {actions.inTrash ? 'Delete' : 'Trash'}
          </button>
        </div>
      ) : null}
    </>
  );
}
