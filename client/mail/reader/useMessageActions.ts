import { useNavigate } from 'react-router';
import { messageApi } from '../../core/api/messageApi';
import { refetchMessage, refetchThreads, updateMessage, updateThreads } from '../../core/api/messageCache';
import { APP_ROUTES, DEFAULT_MAILBOXES_PATH } from '../../core/constants';
import type { Mailbox, Message } from '../../core/records';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { batchOf, refetchMessages, sendMessageChange } from '../messageRequests';

export function useMailboxByPath() {
  const mailboxes = useAppSelector((state) => state.mailbox.data);
  return (path: DEFAULT_MAILBOXES_PATH): Mailbox | undefined => mailboxes.find((mailbox) => mailbox.path === path);
}

/** What one message's menu does; a thread entry refreshes its thread, the shown message follows the move. */
export function useMessageActions(message: Message, { isThreadEntry }: { isThreadEntry: boolean }) {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const byPath = useMailboxByPath();
  const [moveMessage] = messageApi.useMoveMessageMutation();
  const [deleteMessage] = messageApi.useDeleteMessageMutation();
  const batch = batchOf([message]);

  const moveTo = async (destination: string) => {
    const result = await moveMessage({ destination, batch });
    if (isThreadEntry) {
      dispatch(refetchMessage(message.id));
      dispatch(refetchThreads());
      return;
    }
    const moved = result.data?.success ? result.data.messages?.[0] : undefined;
    if (moved) navigate(APP_ROUTES.MESSAGE(moved.destMailbox, moved.destUid));
  };

  const trash = async () => {
    const trashBox = byPath(DEFAULT_MAILBOXES_PATH.TRASH);
    if (!trashBox) return;
    if (message.mailbox !== trashBox.id) return moveTo(trashBox.id);
    await deleteMessage({ mailbox: message.mailbox, message: message.id });
    if (isThreadEntry) dispatch(refetchThreads());
    else navigate(APP_ROUTES.MAILBOX(trashBox.id));
  };

  const junk = () => {
    const junkBox = byPath(DEFAULT_MAILBOXES_PATH.JUNK);
    const inbox = byPath(DEFAULT_MAILBOXES_PATH.INBOX);
    const destination = message.mailbox === junkBox?.id ? inbox : junkBox;
    return destination ? moveTo(destination.id) : undefined;
  };

  const toggleStar = () => {
    const flagged = !message.flagged;
    void dispatch(sendMessageChange({ batch, flagged }));
    dispatch(updateThreads({ ...message, flagged }));
    dispatch(updateMessage({ id: message.id, mailbox: message.mailbox, flagged }));
  };

  const markUnread = async () => {
    await dispatch(sendMessageChange({ batch, seen: false }));
    void dispatch(refetchMessages(message.mailbox, true));
    if (isThreadEntry) dispatch(refetchThreads());
    else navigate(APP_ROUTES.MAILBOX(message.mailbox));
  };

  const isIn = (path: DEFAULT_MAILBOXES_PATH) => byPath(path)?.id === message.mailbox;
  return { moveTo, trash, junk, toggleStar, markUnread, isIn };
}
