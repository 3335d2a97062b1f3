import { createApi } from '@reduxjs/toolkit/query/react';
import { API_URL } from '../constants';
import type { Autoreply, SessionListAnswer } from '../records';
import { settingsSlice } from '../store/settingsSlice';
import { createApiBaseQuery } from './baseQuery';

export const settingApi = createApi({
  reducerPath: 'settingApi',
  baseQuery: createApiBaseQuery(),
  keepUnusedDataFor: 60,
  endpoints: (build) => ({
    getSessions: build.query<SessionListAnswer, void>({
      query: () => ({ url: API_URL.AUTH.GET_SESSIONS }),
      async onQueryStarted(_arg, { dispatch, queryFulfilled }) {
        try {
          const { data } = await queryFulfilled;
          dispatch(settingsSlice.actions.setSessions(data?.sessions ?? []));
        } catch (error) {
          console.error('Failed to fetch sessions: ', error);
        }
      },
    }),
    getAutoreply: build.query<Autoreply, void>({
      query: () => ({ url: API_URL.AUTOREPLIES.GET_AUTOREPLY }),
      async onQueryStarted(_arg, { dispatch, queryFulfilled }) {
        try {
          const { data } = await queryFulfilled;
          dispatch(settingsSlice.actions.setAutoreply(data ?? null));
        } catch (error) {
          console.error('Failed to fetch automatic replies: ', error);
        }
      },
    }),
    updateAutoreply: build.mutation<unknown, Autoreply>({
      query: (body) => ({ url: API_URL.AUTOREPLIES.POST_AUTOREPLY, method: 'PUT', body }),
    }),
  }),
});
