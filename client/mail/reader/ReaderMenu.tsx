import { useNavigate } from 'react-router';
import { messageApi } from '../../core/api/messageApi';
import { updateMessage, updateThreads } from '../../core/api/messageCache';
import { APP_ROUTES, DEFAULT_MAILBOXES_PATH } from '../../core/constants';
import type { Message } from '../../core/records';
import { messageSlice } from '../../core/store/messageSlice';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { MoveTo } from '../folders/MoveFolder';
import { batchOf, refetchMessages, sendMessageChange } from '../messageRequests';
import type { ThreadOrder } from './sortThreads';
import { useMailboxByPath } from './useMessageActions';

export interface ReaderMenuProps {
  message: Message;
  /** The thread's other messages, which the selection may hold. */
  threadMessages: Message[];
  order: ThreadOrder;
  onOrderChange: (order: ThreadOrder) => void;
}

/** The reader's toolbar: back or select-all, then the actions on the shown message or the selected thread messages. */
export function ReaderMenu({ message, threadMessages, order, onOrderChange }: ReaderMenuProps) {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const byPath = useMailboxByPath();
  const selection = useAppSelector((state) => state.message.selected);
  const [moveMessage] = messageApi.useMoveMessageMutation();
  const [deleteMessage] = messageApi.useDeleteMessageMutation();

  const selectedMessages = threadMessages.filter((entry) =>
    selection.some((selected) => selected.id === entry.id && selected.mailbox === entry.mailbox),
  );
  const hasSelection = selectedMessages.length > 0;
  const isRead = hasSelection ? selectedMessages.some((entry) => entry.seen) : message.seen;
  const isStarred = hasSelection ? selectedMessages.some((entry) => entry.flagged) : message.flagged;
  const isIn = (path: DEFAULT_MAILBOXES_PATH) => byPath(path)?.id === message.mailbox;

  const back = () => {
    dispatch(messageSlice.actions.setSelected([]));
    void dispatch(refetchMessages(message.mailbox, true));
    navigate(APP_ROUTES.MAILBOX(message.mailbox));
  };

  const moveTo = async (destination: string) => {
    const result = await moveMessage({ destination, batch: batchOf(hasSelection ? selectedMessages : [message]) });
    dispatch(messageSlice.actions.setSelected([]));
    const moved = !hasSelection && result.data?.success ? result.data.messages?.[0] : undefined;
    if (moved) navigate(APP_ROUTES.MESSAGE(moved.destMailbox, moved.destUid));
  };

  const trash = async () => {
    const trashBox = byPath(DEFAULT_MAILBOXES_PATH.TRASH);
    if (!trashBox) return;
    if (!isIn(DEFAULT_MAILBOXES_PATH.TRASH)) return moveTo(trashBox.id);
    await deleteMessage({ mailbox: message.mailbox, message: message.id });
    navigate(APP_ROUTES.MAILBOX(trashBox.id));
  };

  const junk = () => {
    const destination = isIn(DEFAULT_MAILBOXES_PATH.JUNK) ? byPath(DEFAULT_MAILBOXES_PATH.INBOX) : byPath(DEFAULT_MAILBOXES_PATH.JUNK);
    if (destination) void moveTo(destination.id);
  };

  const toggleRead = () => {
    const seen = !isRead;
    void dispatch(sendMessageChange({ batch: batchOf(selectedMessages), threads: seen ? [] : [message.thread], seen }));
    if (hasSelection) {
      for (const entry of selectedMessages) dispatch(updateThreads({ ...entry, seen }));
    } else {
      back();
    }
  };

  const toggleStar = () => {
    const flagged = !isStarred;
    void dispatch(sendMessageChange({ batch: batchOf(hasSelection ? selectedMessages : [message]), flagged }));
    if (hasSelection) {
      for (const entry of selectedMessages) dispatch(updateThreads({ ...entry, flagged }));
    } else {
      dispatch(updateMessage({ id: message.id, mailbox: message.mailbox, flagged }));
    }
  };

  const allSelected = threadMessages.length > 0 && selectedMessages.length === threadMessages.length;
  const toggleAll = () =>
    dispatch(
      messageSlice.actions.setSelected(
        allSelected ? [] : threadMessages.map((entry) => ({ id: entry.id, mailbox: entry.mailbox, thread: entry.thread })),
      ),
    );

  return (
    <div className="reader-menu" role="toolbar" aria-label="Message actions">
      {hasSelection ? (
        <label className="reader-select-all">
          <input type="checkbox" checked onChange={toggleAll} aria-label="Select all" />
          {selectedMessages.length}
        </label>
      ) : (
        <button type="button" className="reader-back" aria-label="Back" onClick={back}>
          ←
        </button>
      )}
      <div className="reader-menu-actions">
        <button type="button" onClick={() => void trash()}>
          {isIn(DEFAULT_MAILBOXES_PATH.TRASH) ? 'Delete forever' : 'Trash'}
        </button>
        <button type="button" onClick={junk}>
          {isIn(DEFAULT_MAILBOXES_PATH.JUNK) ? 'Not Junk' : 'Junk'}
        </button>
        <span className="reader-menu-rule" aria-hidden="true" />
        {!isIn(DEFAULT_MAILBOXES_PATH.SENT) && !hasSelection ? <MoveTo onSubmit={moveTo} removeId={message.mailbox} /> : null}
        <button type="button" onClick={toggleRead}>
          {isRead ? 'Mark as unread' : 'Mark as read'}
        </button>
        <button type="button" onClick={toggleStar}>
          {isStarred ? 'Remove star' : 'Mark as starred'}
        </button>
        <button type="button" onClick={() => onOrderChange(order === 'default' ? 'reversed' : 'default')}>
          {order === 'default' ? 'Oldest' : 'Newest'} first
        </button>
      </div>
    </div>
  );
}
