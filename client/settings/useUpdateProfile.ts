import { useCallback } from 'react';
import { toast } from 'react-toastify';
import { answerMessage } from '../core/api/answer';
import { userApi } from '../core/api/userApi';
import type { ProfileUpdate } from '../core/records';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { useRefreshProfile } from './useRefreshProfile';

/**
 * Saves the name and time settings: the change over the profile's current values, then the profile
 * again. A refusal shows its message in an error toast; the result tells whether it was accepted.
 */
export function useUpdateProfile(): (change: ProfileUpdate) => Promise<boolean> {
  const dispatch = useAppDispatch();
  const profile = useAppSelector((state) => state.user.data);
  const refreshProfile = useRefreshProfile();
  return useCallback(
    async (change: ProfileUpdate) => {
      if (!profile) return false;
      const body: ProfileUpdate = {
        name: profile.name,
        timeFormat: profile.timeFormat,
        timezoneAuto: profile.timezoneAuto,
        ...(profile.timezone ? { timezone: profile.timezone } : {}),
        ...change,
      };
      const request = dispatch(userApi.endpoints.updateProfile.initiate(body, { forceRefetch: true }));
      const result = await request;
      request.unsubscribe();
      if (result.error) {
        toast.error(answerMessage(result.error) ?? errorText(result.error));
        return false;
      }
      await refreshProfile();
      return true;
    },
    [dispatch, profile, refreshProfile],
  );
}

function errorText(error: unknown): string {
  if (typeof error === 'object' && error !== null && 'error' in error) return String((error as { error: unknown }).error);
  return 'Failed to update the profile';
}
