// Requests on messages shared by the list, the reader and the composer.
import { messageApi } from '../core/api/messageApi';
import type { BatchEntry, Message, MessageChange } from '../core/records';

export const batchOf = (messages: readonly Pick<Message, 'id' | 'mailbox'>[]): BatchEntry[] =>
  messages.map((message) => ({ mailbox: message.mailbox, uid: message.id }));

/** Seen, star and draft-reference changes: every call is sent, none is served from the cache. Dispatch it. */
export const sendMessageChange = (change: MessageChange) =>
  messageApi.endpoints.updateMessages.initiate(change, { subscribe: false, forceRefetch: true });

/** The mailbox's first page again; `isValidating` shows the list skeleton meanwhile. Dispatch it. */
export const refetchMessages = (mailbox: string, isValidating: boolean) =>
  messageApi.endpoints.getMessages.initiate({ mailbox, isValidating }, { subscribe: false, forceRefetch: true });
