import { createSlice, type PayloadAction } from '@reduxjs/toolkit';
import type { Address } from '../records';

export interface AliasState {
  data: Address[];
  isLoading: boolean;
  /** The address that filters the message list. */
  selected: Address | null;
  isValidating: boolean;
  /** Addresses without a subscription: they use the free alias slots. */
  defaultAliasesCount: number;
}

const initialState: AliasState = { data: [], isLoading: false, selected: null, isValidating: false, defaultAliasesCount: 0 };

export const aliasSlice = createSlice({
  name: 'alias',
  initialState,
  reducers: {
    setIsLoading(state, action: PayloadAction<boolean>) {
      state.isLoading = action.payload;
    },
    setIsValidating(state, action: PayloadAction<boolean>) {
      state.isValidating = action.payload;
    },
    setData(state, action: PayloadAction<Address[]>) {
      state.data = action.payload;
    },
    setSelected(state, action: PayloadAction<Address | null>) {
      state.selected = action.payload;
    },
    setDefaultAliasesCount(state, action: PayloadAction<number>) {
      state.defaultAliasesCount = action.payload;
    },
    clean() {
      return initialState;
    },
  },
});
