import { createSlice, type PayloadAction } from '@reduxjs/toolkit';
import type { Profile } from '../records';
import { usePhrases, useSession, useToken } from './persisted';

export interface UserState {
  data: Profile | null;
  token: string | null;
  phrases: string | null;
  session: string | null;
  isValidating: boolean;
  isLoading: boolean;
  /** Held in memory only; present means secure mode. */
  password: string | null;
  isDeleted: boolean;
}

/** Restored from storage when the store is created; the password never is. */
export function restoredUserState(): UserState {
  return {
    data: null,
    token: useToken().token,
    phrases: usePhrases().phrases,
    session: useSession().sessionId,
    isValidating: false,
    isLoading: false,
    password: null,
    isDeleted: false,
  };
}

// The persisted values are written inside the reducers on purpose: they must be on disk before the
// next action runs, and the store has no persistence middleware.
export const userSlice = createSlice({
  name: 'user',
  initialState: restoredUserState,
  reducers: {
    setPassword(state, action: PayloadAction<string | null>) {
      state.password = action.payload;
    },
    setIsLoading(state, action: PayloadAction<boolean>) {
      state.isLoading = action.payload;
    },
    setIsValidating(state, action: PayloadAction<boolean>) {
      state.isValidating = action.payload;
    },
    setData(state, action: PayloadAction<Profile | null>) {
      state.data = action.payload;
    },
    setIsDeleted(state, action: PayloadAction<boolean>) {
      state.isDeleted = action.payload;
    },
    setToken(state, action: PayloadAction<string | null>) {
      if (action.payload) useToken().setToken(action.payload);
      state.token = action.payload;
    },
    setPhrases(state, action: PayloadAction<string>) {
      usePhrases().setPhrases(action.payload);
      state.phrases = action.payload;
    },
    setSession(state, action: PayloadAction<string>) {
      useSession().setSession(action.payload);
      state.session = action.payload;
    },
    clean(state) {
      useToken().removeToken();
      usePhrases().removePhrases();
      useSession().removeSession();
      state.data = null;
      state.token = null;
      state.phrases = null;
      state.session = null;
      state.password = null;
    },
  },
});
