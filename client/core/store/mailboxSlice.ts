import { createSlice, type PayloadAction } from '@reduxjs/toolkit';
import type { Mailbox } from '../records';

export interface MailboxState {
  data: Mailbox[];
  isLoading: boolean;
  selected: Mailbox | null;
  isValidating: boolean;
}

const initialState: MailboxState = { data: [], isLoading: false, selected: null, isValidating: false };

export const mailboxSlice = createSlice({
  name: 'mailbox',
  initialState,
  reducers: {
    setIsLoading(state, action: PayloadAction<boolean>) {
      state.isLoading = action.payload;
    },
    setIsValidating(state, action: PayloadAction<boolean>) {
      state.isValidating = action.payload;
    },
    setData(state, action: PayloadAction<Mailbox[]>) {
      state.data = action.payload;
    },
    setSelected(state, action: PayloadAction<Mailbox | null>) {
      state.selected = action.payload;
    },
    clean(state) {
      state.data = [];
      state.selected = null;
    },
  },
});
