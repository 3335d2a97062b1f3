// Actions on listed messages. Each changes the stored list first, then sends its request; answers are
// not inspected and nothing is rolled back. Read state goes per thread, stars per message, and moves
// take whole threads only into Trash or Junk.
import { mailboxApi } from '../../core/api/mailboxApi';
import { messageApi } from '../../core/api/messageApi';
import { DEFAULT_MAILBOXES_PATH } from '../../core/constants';
import type { Mailbox, MessageMove } from '../../core/records';
import { batchOf, refetchMessages, sendMessageChange } from '../messageRequests';
import { messageSlice, type SelectedMessage } from '../../core/store/messageSlice';
import type { AppDispatch, RootState } from '../../core/store/store';

type AppThunk<T = void> = (dispatch: AppDispatch, getState: () => RootState) => T;

const { removeMessages, setFlagged, setSeen, setSelected } = messageSlice.actions;

export const threadsOf = (messages: readonly SelectedMessage[]): string[] => [...new Set(messages.map((message) => message.thread))];

const takesThreads = (destination: Pick<Mailbox, 'path'> | undefined) =>
  destination?.path === DEFAULT_MAILBOXES_PATH.TRASH || destination?.path === DEFAULT_MAILBOXES_PATH.JUNK;

/** The move body: thread ids into Trash or Junk, (mailbox, uid) pairs anywhere else. */
export function moveBody(destination: Pick<Mailbox, 'id' | 'path'> | undefined, destinationId: string, messages: readonly SelectedMessage[]): MessageMove {
  return takesThreads(destination)
    ? { destination: destinationId, threads: threadsOf(messages) }
    : { destination: destinationId, batch: batchOf(messages) };
}

export const refreshMailboxes = () => mailboxApi.endpoints.refreshMailboxes.initiate();

/** The first page again, without the skeleton; it also resets the filter and the search text. */
export function refetchFirstPage(): AppThunk {
  return (dispatch, getState) => {
    const mailbox = getState().mailbox.selected?.id;
    if (!mailbox) return;
    dispatch(refetchMessages(mailbox, false));
  };
}

export const entryOf = (message: SelectedMessage): SelectedMessage => ({ id: message.id, mailbox: message.mailbox, thread: message.thread });

/** The messages of `messages` that are in the selection. */
export function selectedAmong<T extends SelectedMessage>(messages: readonly T[], selection: readonly SelectedMessage[]): T[] {
  const keys = new Set(selection.map((entry) => `${entry.mailbox}/${entry.id}`));
  return messages.filter((message) => keys.has(`${message.mailbox}/${message.id}`));
}

/** Read or unread, per thread; the mailbox counters follow. */
export function markSeen(messages: readonly SelectedMessage[], seen: boolean, { refreshCounters = true } = {}): AppThunk<Promise<void>> {
  return async (dispatch) => {
    dispatch(setSeen({ messages: messages.map(entryOf), seen }));
    await dispatch(sendMessageChange({ threads: threadsOf(messages), seen }));
    if (refreshCounters) await dispatch(refreshMailboxes());
  };
}

/** Star or unstar, per message. A bulk change also refreshes the counters and the first page. */
export function markFlagged(messages: readonly SelectedMessage[], flagged: boolean, { bulk = true } = {}): AppThunk<Promise<void>> {
  return async (dispatch) => {
    dispatch(setFlagged({ messages: messages.map(entryOf), flagged }));
    await dispatch(sendMessageChange({ batch: batchOf(messages), flagged }));
    if (!bulk) return;
    await dispatch(refreshMailboxes());
    dispatch(refetchFirstPage());
  };
}

export function moveMessages(messages: readonly SelectedMessage[], destinationId: string, { bulk = true } = {}): AppThunk<Promise<void>> {
  return async (dispatch, getState) => {
    const destination = getState().mailbox.data.find((mailbox) => mailbox.id === destinationId);
    dispatch(removeMessages(messages.map(entryOf)));
    if (bulk) dispatch(setSelected([]));
    await dispatch(messageApi.endpoints.moveMessage.initiate(moveBody(destination, destinationId, messages)));
    if (bulk) await dispatch(refreshMailboxes());
    dispatch(refetchFirstPage());
  };
}

const deletesForever = (mailbox: Pick<Mailbox, 'path'> | null | undefined) =>
  mailbox?.path === DEFAULT_MAILBOXES_PATH.TRASH || mailbox?.path === DEFAULT_MAILBOXES_PATH.DRAFTS;

/** Deletes forever in Trash and Drafts (one request each, all at once), else moves to Trash. */
export function deleteMessages(messages: readonly SelectedMessage[], { bulk = true } = {}): AppThunk<Promise<void>> {
  return async (dispatch, getState) => {
    const { selected, data } = getState().mailbox;
    if (!deletesForever(selected)) {
      const trash = data.find((mailbox) => mailbox.path === DEFAULT_MAILBOXES_PATH.TRASH);
      if (trash) await dispatch(moveMessages(messages, trash.id, { bulk }));
      return;
    }
    if (bulk) dispatch(setSelected([]));
    dispatch(removeMessages(messages.map(entryOf)));
    await Promise.allSettled(
      messages.map((message) => dispatch(messageApi.endpoints.deleteMessage.initiate({ mailbox: message.mailbox, message: message.id }))),
    );
    if (bulk) await dispatch(refreshMailboxes());
    dispatch(refetchFirstPage());
  };
}
