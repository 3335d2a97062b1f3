// Requests the reader sends for the shown message and its thread entries.
import { messageApi } from '../../core/api/messageApi';
import type { BatchEntry, Message, MessageChange } from '../../core/records';
import type { AppDispatch } from '../../core/store/store';

export type MessageKey = Pick<Message, 'id' | 'mailbox'>;

export const batchOf = (messages: readonly MessageKey[]): BatchEntry[] =>
  messages.map((message) => ({ mailbox: message.mailbox, uid: message.id }));

/** Seen, star and draft-reference changes; every call is sent, none is served from the cache. */
export function sendMessageChange(dispatch: AppDispatch, change: MessageChange) {
  return dispatch(messageApi.endpoints.updateMessages.initiate(change, { subscribe: false, forceRefetch: true }));
}

/** The mailbox's first page again, with the list skeleton. */
export function refetchMailboxList(dispatch: AppDispatch, mailbox: string) {
  return dispatch(messageApi.endpoints.getMessages.initiate({ mailbox, isValidating: true }, { subscribe: false, forceRefetch: true }));
}
