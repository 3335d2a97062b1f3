// The two request functions behind every endpoint table: the service's address, no HTTP caching
// unless an endpoint asks for it, the bearer token, and the central answers to 401 and 429.
import {
  fetchBaseQuery,
  type BaseQueryFn,
  type FetchArgs,
  type FetchBaseQueryError,
} from '@reduxjs/toolkit/query/react';
import { toast } from 'react-toastify';
import { AI_BASE_URL, SERVER_BASE_URL, TOO_MANY_REQUESTS_TEXT } from '../constants';
import { resetStore } from '../store/resetStore';
import type { UserState } from '../store/userSlice';

export type ApiError = FetchBaseQueryError;
export type ApiBaseQuery = BaseQueryFn<string | FetchArgs, unknown, FetchBaseQueryError>;

function withNoStore(args: string | FetchArgs): FetchArgs {
  const request = typeof args === 'string' ? { url: args } : args;
  return { cache: 'no-store', ...request };
}

function handleStatus(error: FetchBaseQueryError | undefined, dispatch: (action: unknown) => unknown) {
  if (!error) return;
  if (error.status === 401) dispatch(resetStore());
  else if (error.status === 429) toast.error(TOO_MANY_REQUESTS_TEXT);
}

/** The base address is read per request so that tests and the desktop scheme can point it elsewhere. */
export function createApiBaseQuery(baseUrl: () => string = () => SERVER_BASE_URL): ApiBaseQuery {
  return async (args, api, extra) => {
    const raw = fetchBaseQuery({
      baseUrl: baseUrl(),
      prepareHeaders(headers, { getState }) {
        // Sent before sign-in too, with the word null as the token.
        const token = (getState() as { user: UserState }).user.token;
        headers.set('Authorization', `Bearer ${token}`);
        return headers;
      },
    });
    const result = await raw(withNoStore(args), api, extra);
    handleStatus(result.error, api.dispatch);
    return result;
  };
}

export function createAiApiBaseQuery(baseUrl: () => string = () => AI_BASE_URL): ApiBaseQuery {
  return async (args, api, extra) => {
    const raw = fetchBaseQuery({ baseUrl: baseUrl() });
    const result = await raw(withNoStore({ ...(typeof args === 'string' ? { url: args } : args), cache: 'no-store' }), api, extra);
    handleStatus(result.error, api.dispatch);
    return result;
  };
}
