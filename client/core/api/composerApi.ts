import { createApi } from '@reduxjs/toolkit/query/react';
import { API_URL } from '../constants';
import type { OutgoingMessage, PasswordMessageBody, SubmitAnswer, SuggestionAnswer } from '../records';
import { composerSlice } from '../store/composerSlice';
import { createApiBaseQuery } from './baseQuery';

export interface SuggestionArgs {
  address: string;
  /** A newer keystroke cancels the older request. */
  signal?: AbortSignal;
}

export interface PasswordReplyArgs {
  from: string;
  to: string;
  subject: string;
  key: string;
  html: string;
}

export const composerApi = createApi({
  reducerPath: 'composerApi',
  baseQuery: createApiBaseQuery(),
  keepUnusedDataFor: 60,
  endpoints: (build) => ({
    getSuggestions: build.query<SuggestionAnswer, SuggestionArgs>({
      query: ({ address, signal }) => ({
        url: address
          ? `${API_URL.SUGGESTION_URL.GET_SUGGESTIONS}?address=${encodeURIComponent(address)}`
          : API_URL.SUGGESTION_URL.GET_SUGGESTIONS,
        signal,
      }),
      async onQueryStarted(_arg, { dispatch, queryFulfilled }) {
        try {
          const { data } = await queryFulfilled;
          dispatch(composerSlice.actions.setSuggestions(data?.results ?? []));
        } catch {
          // cancelled by a newer keystroke, or failed: the old suggestions stay
        }
      },
    }),
    sendMessage: build.mutation<SubmitAnswer, OutgoingMessage>({
      query: (body) => ({ url: API_URL.MESSAGE.SEND_MESSAGE, method: 'POST', body }),
    }),
    sendPasswordMessage: build.mutation<SubmitAnswer, PasswordMessageBody>({
      query: (body) => ({ url: API_URL.MESSAGE.SEND_PASSWORD_MESSAGE, method: 'POST', body }),
    }),
    saveDraft: build.mutation<SubmitAnswer, OutgoingMessage>({
      query: (body) => ({ url: API_URL.MESSAGE.SAVE_DRAFT, method: 'POST', body }),
    }),
    replyPasswordMessage: build.mutation<unknown, PasswordReplyArgs>({
      query: (body) => ({ url: API_URL.MESSAGE.REPLY_PASSWORD_MESSAGE, method: 'POST', body }),
    }),
  }),
});
