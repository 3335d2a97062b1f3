import { useCallback } from 'react';
import { userApi } from '../core/api/userApi';
import { useAppDispatch } from '../core/store/store';

/** Fetches the profile again; the user slice takes the answer. Failures leave the stored profile. */
export function useRefreshProfile(): () => Promise<void> {
  const dispatch = useAppDispatch();
  return useCallback(async () => {
    const request = dispatch(userApi.endpoints.getProfile.initiate(undefined, { forceRefetch: true }));
    try {
      await request;
    } finally {
      request.unsubscribe();
    }
  }, [dispatch]);
}
