import { createApi } from '@reduxjs/toolkit/query/react';
import { API_URL } from '../constants';
import { formatMailboxes } from '../mailboxes';
import type { MailboxListAnswer } from '../records';
import { mailboxSlice } from '../store/mailboxSlice';
import { slicesOf } from '../store/types';
import { createApiBaseQuery } from './baseQuery';
import { messageApi } from './messageApi';

const { setData, setIsLoading, setIsValidating, setSelected } = mailboxSlice.actions;

export const mailboxApi = createApi({
  reducerPath: 'mailboxApi',
  baseQuery: createApiBaseQuery(),
  keepUnusedDataFor: 60,
  endpoints: (build) => ({
    /** `mailbox` is the selected mailbox's id: part of the cache key and the new-mail check. */
    getMailboxes: build.query<MailboxListAnswer, { mailbox?: string | null }>({
      query: () => ({ url: API_URL.MAILBOX.GET_MAILBOXES }),
      async onQueryStarted({ mailbox }, { dispatch, getState, queryFulfilled }) {
        const before = slicesOf(getState).mailbox.data;
        if (before.length === 0) dispatch(setIsLoading(true));
        try {
          const { data } = await queryFulfilled;
          const fresh = data?.results?.find((entry) => entry.id === mailbox);
          const stored = before.find((entry) => entry.id === mailbox);
          // More unseen mail in the open mailbox: fetch its list again, quietly.
          if (mailbox && fresh && stored && fresh.unseen > stored.unseen) {
            dispatch(
              messageApi.endpoints.getMessages.initiate(
                { mailbox, isValidating: false },
                { forceRefetch: true, subscribe: false },
              ),
            );
          }
          dispatch(setData(formatMailboxes(data?.results)));
          dispatch(setIsLoading(false));
        } catch (error) {
          console.error('Failed to fetch mailboxes: ', error);
        }
      },
    }),
    refreshMailboxes: build.mutation<MailboxListAnswer, void>({
      query: () => ({ url: API_URL.MAILBOX.GET_MAILBOXES }),
      async onQueryStarted(_arg, { dispatch, getState, queryFulfilled }) {
        dispatch(setIsValidating(true));
        try {
          const { data } = await queryFulfilled;
          const list = formatMailboxes(data?.results);
          const selected = slicesOf(getState).mailbox.selected;
          const freshSelected = selected && list.find((entry) => entry.id === selected.id);
          if (freshSelected) dispatch(setSelected(freshSelected));
          dispatch(setData(list));
          dispatch(setIsValidating(false));
        } catch (error) {
          console.error('Failed to fetch mailboxes: ', error);
        }
      },
    }),
    createMailbox: build.mutation<unknown, { path: string }>({
      query: (body) => ({ url: API_URL.MAILBOX.CREATE_MAILBOX, method: 'POST', body }),
    }),
    deleteMailbox: build.mutation<unknown, string>({
      query: (id) => ({ url: API_URL.MAILBOX.DELETE_MAILBOX(id), method: 'DELETE' }),
    }),
    updateMailbox: build.mutation<unknown, { mailbox: string; data: { path: string } }>({
      query: ({ mailbox, data }) => ({ url: API_URL.MAILBOX.UPDATE_MAILBOX(mailbox), method: 'PATCH', body: data }),
    }),
  }),
});
