import { useCallback } from 'react';
import { aliasApi } from '../core/api/aliasApi';
import { useAppDispatch } from '../core/store/store';

/** Fetches the address list again; the alias slice takes the answer (no loading state: the list stays shown). */
export function useRefreshAliases(): () => Promise<void> {
  const dispatch = useAppDispatch();
  return useCallback(async () => {
    const request = dispatch(aliasApi.endpoints.getAliases.initiate(undefined, { forceRefetch: true }));
    try {
      await request;
    } finally {
      request.unsubscribe();
    }
  }, [dispatch]);
}
