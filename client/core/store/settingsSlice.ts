import { createSlice, type PayloadAction } from '@reduxjs/toolkit';
import type { Autoreply, Session } from '../records';

export interface SettingsState {
  sessions: Session[];
  autoreply: Autoreply | null;
}

const initialState: SettingsState = { sessions: [], autoreply: null };

// No clean action: the session list outlives a sign-out.
export const settingsSlice = createSlice({
  name: 'settings',
  initialState,
  reducers: {
    setSessions(state, action: PayloadAction<Session[]>) {
      state.sessions = action.payload;
    },
    setAutoreply(state, action: PayloadAction<Autoreply | null>) {
      state.autoreply = action.payload;
    },
  },
});
