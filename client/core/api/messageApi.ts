import { createApi, type FetchArgs } from '@reduxjs/toolkit/query/react';
import { toBase64 } from '../../crypto/encoding';
import { API_URL } from '../constants';
import type {
  Attachment,
  EncryptedContentAnswer,
  Message,
  MessageChange,
  MessageListAnswer,
  MessageMove,
  MoveAnswer,
  ThreadAnswer,
} from '../records';
import { messageSlice } from '../store/messageSlice';
import { slicesOf } from '../store/types';
import { createApiBaseQuery } from './baseQuery';

const messageActions = messageSlice.actions;

export interface MessagesArgs {
  mailbox: string;
  /** "" or "?search=…" (percent-encoded); further pages use "?cursor=…". */
  params?: string;
  /** Shows the list skeleton while the fetch runs. */
  isValidating?: boolean;
}

export interface AttachmentArgs {
  mailbox: string;
  message: string;
  file: string;
}

/** "?search=" with the text percent-encoded, so "&" and "#" stay part of one search value. */
export function searchParams(text: string): string {
  return text ? `?search=${encodeURIComponent(text)}` : '';
}

function attachmentRequest({ mailbox, message, file }: AttachmentArgs): FetchArgs {
  return {
    url: API_URL.ATTACHMENT.GET_ATTACHMENT(mailbox, message, file),
    responseHandler: (response) => response.arrayBuffer(),
  };
}

/**
 * A message as it is cached: every attachment carries its bytes as Base64, and an end-to-end
 * ("a2a") message shows its encrypted `text` as the body until it is decrypted.
 */
export function withBodyForReading(message: Message, contents: string[]): Message {
  const attachments = message.attachments?.map((attachment, index): Attachment => ({ ...attachment, content: contents[index] }));
  return {
    ...message,
    ...(attachments ? { attachments } : {}),
    ...(message.encryptionType === 'a2a' ? { html: [message.text ?? ''] } : {}),
  };
}

export const messageApi = createApi({
  reducerPath: 'messageApi',
  baseQuery: createApiBaseQuery(),
  keepUnusedDataFor: 60,
  tagTypes: ['Message', 'Threads'],
  endpoints: (build) => ({
    getMessages: build.query<MessageListAnswer, MessagesArgs>({
      query: ({ mailbox, params = '' }) => ({ url: `${API_URL.MESSAGE.GET_MESSAGES(mailbox)}${params}`, cache: 'no-store' }),
      async onQueryStarted({ isValidating = true }, { dispatch, getState, queryFulfilled }) {
        if (!slicesOf(getState).message.isLoaded) {
          dispatch(messageActions.setIsLoading(true));
          dispatch(messageActions.setIsLoaded(true));
        }
        if (isValidating) dispatch(messageActions.setIsValidating(true));
        let data: MessageListAnswer;
        try {
          ({ data } = await queryFulfilled);
        } catch {
          // A failed fetch leaves the flags as they are; the caller sees the error.
          return;
        }
        dispatch(messageActions.setSearch(''));
        dispatch(messageActions.setFilter('all'));
        dispatch(messageActions.setData({ ...data, results: data?.results ?? [], total: data?.total ?? 0 }));
        dispatch(messageActions.setIsValidating(false));
        dispatch(messageActions.setIsLoading(false));
      },
    }),
    refreshMessages: build.mutation<MessageListAnswer, { mailbox: string; params?: string }>({
      query: ({ mailbox, params = '' }) => ({ url: `${API_URL.MESSAGE.GET_MESSAGES(mailbox)}${params}` }),
    }),
    moveMessage: build.mutation<MoveAnswer, MessageMove>({
      query: (body) => ({ url: API_URL.MESSAGE.MOVE_MESSAGES, method: 'PUT', body }),
    }),
    updateMessages: build.query<unknown, MessageChange>({
      query: (body) => ({ url: API_URL.MESSAGE.UPDATE_MESSAGES, method: 'PATCH', body }),
    }),
    deleteMessage: build.mutation<unknown, { mailbox: string; message: number | string }>({
      query: ({ mailbox, message }) => ({ url: API_URL.MESSAGE.DELETE_MESSAGE(mailbox, message), method: 'DELETE' }),
    }),
    getAttachment: build.query<ArrayBuffer, AttachmentArgs>({
      query: attachmentRequest,
    }),
    getMessage: build.query<Message, { mailbox: string; id: number | string }>({
      async queryFn({ mailbox, id }, _api, _extra, baseQuery) {
        const answer = await baseQuery({ url: API_URL.MESSAGE.GET_MESSAGE(mailbox, id), cache: 'no-cache' });
        if (answer.error) return { error: answer.error };
        const message = answer.data as Message;
        // All attachments at once; one failure fails the whole message.
        const files = await Promise.all(
          (message.attachments ?? []).map((attachment) =>
            baseQuery(attachmentRequest({ mailbox, message: String(id), file: attachment.id })),
          ),
        );
        const failed = files.find((file) => file.error);
        if (failed?.error) return { error: failed.error };
        const contents = files.map((file) => toBase64(new Uint8Array(file.data as ArrayBuffer)));
        return { data: withBodyForReading(message, contents) };
      },
      providesTags: (_result, _error, { id }) => [{ type: 'Message', id: String(id) }],
    }),
    getThreads: build.query<ThreadAnswer, { threadId: string; messageId?: number | string }>({
      query: ({ threadId }) => ({ url: API_URL.THREADS.GET_THREADS(threadId), cache: 'no-store' }),
      providesTags: ['Threads'],
    }),
    createDraft: build.query<Message, { mailbox: string; id: number | string }>({
      query: ({ mailbox, id }) => ({ url: API_URL.MESSAGE.GET_MESSAGE(mailbox, id) }),
    }),
    getPasswordEncryptedContent: build.query<EncryptedContentAnswer, string>({
      query: (key) => ({ url: API_URL.MESSAGE.GET_ENCRYPTED_CONTENT(key) }),
    }),
    patchSeenThread: build.query<unknown, { thread: string }>({
      query: ({ thread }) => ({ url: API_URL.THREADS.PATCH_SEEN_THREAD(thread), method: 'PATCH' }),
    }),
  }),
});
