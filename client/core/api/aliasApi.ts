import { createApi } from '@reduxjs/toolkit/query/react';
import { API_URL } from '../constants';
import type { AddressListAnswer, AliasCreation } from '../records';
import { getExpireAddress } from '../../settings/shortAddress/expireAddress';
import { aliasSlice } from '../store/aliasSlice';
import { uiSlice } from '../store/uiSlice';
import { createApiBaseQuery } from './baseQuery';

const { setData, setDefaultAliasesCount, setIsLoading, setIsValidating } = aliasSlice.actions;

export interface AliasUpdate {
  id: string;
  name?: string;
  note?: string | null;
  active?: boolean;
}

export const aliasApi = createApi({
  reducerPath: 'aliasApi',
  baseQuery: createApiBaseQuery(),
  keepUnusedDataFor: 60,
  endpoints: (build) => ({
    getAliases: build.query<AddressListAnswer, { isMount?: boolean } | void>({
      query: () => ({ url: API_URL.ALIAS.GET_ALIASES }),
      async onQueryStarted(arg, { dispatch, queryFulfilled }) {
        if (arg?.isMount) dispatch(setIsLoading(true));
        dispatch(setIsValidating(true));
        try {
          const { data } = await queryFulfilled;
          const list = data?.results ?? [];
          const expiry = getExpireAddress(list);
          if (expiry) dispatch(uiSlice.actions.expiredAddress(expiry));
          dispatch(setData(list));
          dispatch(setDefaultAliasesCount(list.filter((address) => !address.subscription).length));
        } catch (error) {
          console.error('Failed to fetch aliases: ', error);
        } finally {
          // a failed fetch must not leave the list marked as loading
          dispatch(setIsLoading(false));
          dispatch(setIsValidating(false));
        }
      },
    }),
    createAlias: build.mutation<unknown, AliasCreation>({
      query: (body) => ({ url: API_URL.ALIAS.CREATE_ALIAS, method: 'POST', body }),
    }),
    updateAlias: build.mutation<unknown, AliasUpdate>({
      query: ({ id, ...body }) => ({ url: API_URL.ALIAS.UPDATE_ALIAS(id), method: 'PATCH', body }),
    }),
    deleteAlias: build.mutation<unknown, string>({
      query: (id) => ({ url: API_URL.ALIAS.DELETE_ALIAS(id), method: 'DELETE' }),
    }),
  }),
});
