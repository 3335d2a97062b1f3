import { createApi } from '@reduxjs/toolkit/query/react';
import { API_URL } from '../constants';
import type { ReservationAnswer, ShortAddressReservation } from '../records';
import { createApiBaseQuery } from './baseQuery';

/** A short-address price: `period` in days ("365", "1095"), `amount` in the currency's minor unit. */
export interface ShortAddressPlan {
  priceId: string;
  period: string;
  amount: number;
  currency: string;
}

export const productsApi = createApi({
  reducerPath: 'productsApi',
  baseQuery: createApiBaseQuery(),
  keepUnusedDataFor: 60,
  endpoints: (build) => ({
    checkShortAddressAvailability: build.mutation<{ available: boolean }, { username: string }>({
      query: (body) => ({ url: API_URL.PRODUCTS.CHECK_SHORT_ALIAS, method: 'POST', body }),
    }),
    reserveShortAddress: build.mutation<ReservationAnswer, ShortAddressReservation>({
      query: (body) => ({ url: API_URL.PRODUCTS.RESERVE_SHORT_ALIAS, method: 'POST', body }),
    }),
    getShortAddressPricingPlans: build.query<{ results: ShortAddressPlan[] }, void>({
      query: () => ({ url: API_URL.PRODUCTS.GET_SHORT_ALIAS_PRICES }),
    }),
    getUserSubscriptions: build.query<unknown, void>({
      query: () => ({ url: API_URL.PRODUCTS.GET_USER_SUBSCRIPTIONS }),
    }),
  }),
});
