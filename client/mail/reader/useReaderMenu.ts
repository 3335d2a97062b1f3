import { useNavigate } from 'react-router';
import { messageApi } from '../../core/api/messageApi';
import { refetchThreads, updateMessage, updateThreads } from '../../core/api/messageCache';
import { APP_ROUTES, DEFAULT_MAILBOXES_PATH } from '../../core/constants';
import type { Message } from '../../core/records';
import { messageSlice } from '../../core/store/messageSlice';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { batchOf, refetchMessages, sendMessageChange } from '../messageRequests';
import { useMailboxByPath } from './useMessageActions';

/** What the reader's toolbar does: on the selected thread messages when there are any, else on the shown message. */
export function useReaderMenu(message: Message, threadMessages: Message[]) {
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
  const clearSelection = () => dispatch(messageSlice.actions.setSelected([]));

  const back = () => {
    clearSelection();
    void dispatch(refetchMessages(message.mailbox, true));
    navigate(APP_ROUTES.MAILBOX(message.mailbox));
  };

  const moveTo = async (destination: string) => {
    const result = await moveMessage({ destination, batch: batchOf(hasSelection ? selectedMessages : [message]) });
    clearSelection();
    const moved = !hasSelection && result.data?.success ? result.data.messages?.[0] : undefined;
    if (moved) navigate(APP_ROUTES.MESSAGE(moved.destMailbox, moved.destUid));
  };

  const trash = async () => {
    const trashBox = byPath(DEFAULT_MAILBOXES_PATH.TRASH);
    if (!trashBox) return;
    if (!isIn(DEFAULT_MAILBOXES_PATH.TRASH)) return moveTo(trashBox.id);
    if (hasSelection) {
      // Deleting forever takes the selected messages, never the shown one in their place.
      await Promise.all(selectedMessages.map((entry) => deleteMessage({ mailbox: entry.mailbox, message: entry.id })));
      clearSelection();
      dispatch(refetchThreads());
      return;
    }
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

  return {
    selectedCount: selectedMessages.length,
    hasSelection,
    isRead,
    isStarred,
    inTrash: isIn(DEFAULT_MAILBOXES_PATH.TRASH),
    inJunk: isIn(DEFAULT_MAILBOXES_PATH.JUNK),
    canMove: !isIn(DEFAULT_MAILBOXES_PATH.SENT) && !hasSelection,
    back,
    moveTo,
    trash,
    junk,
    toggleRead,
    toggleStar,
    toggleAll,
  };
}
