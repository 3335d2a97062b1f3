import { createSlice, type PayloadAction } from '@reduxjs/toolkit';
import type { ContactSuggestion } from '../records';

/** Values a composer opens with; their fields are the composer's own. */
export interface ComposerDefaultValues {
  id?: string;
  [field: string]: unknown;
}

export interface ComposerEntry {
  id: string;
  isCollapsed: boolean;
  isExpanded: boolean;
  defaultValues: ComposerDefaultValues;
}

export interface ComposerState {
  composers: ComposerEntry[];
  suggestions: ContactSuggestion[];
  onSuccess: (...args: unknown[]) => void;
}

const noop = () => {};

const initialState: ComposerState = { composers: [], suggestions: [], onSuccess: noop };

function replaceById(list: ComposerEntry[], entry: ComposerEntry) {
  const index = list.findIndex((item) => item.id === entry.id);
  if (index !== -1) list[index] = entry;
}

export const composerSlice = createSlice({
  name: 'composer',
  initialState,
  reducers: {
    setComposers(state, action: PayloadAction<ComposerEntry[]>) {
      state.composers = action.payload;
    },
    setSuggestions(state, action: PayloadAction<ContactSuggestion[]>) {
      state.suggestions = action.payload;
    },
    createComposer(state, action: PayloadAction<ComposerDefaultValues | undefined>) {
      // A new empty message carries no values: `{}` stands for none.
      const values = action.payload ?? {};
      // At most two composers stay open: a third collapses the first open one.
      const open = state.composers.filter((entry) => !entry.isCollapsed);
      if (open.length >= 2) open[0].isCollapsed = true;
      const entry: ComposerEntry = {
        isCollapsed: false,
        isExpanded: false,
        id: values.id ?? crypto.randomUUID(),
        defaultValues: values,
      };
      const index = state.composers.findIndex((item) => item.id === entry.id);
      if (index === -1) state.composers.push(entry);
      else state.composers[index] = entry;
    },
    removeComposer(state, action: PayloadAction<string>) {
      state.composers = state.composers.filter((entry) => entry.id !== action.payload);
    },
    /** Sets the window flags only; the entry's values stay. */
    updateComposer(state, action: PayloadAction<Pick<ComposerEntry, 'id' | 'isCollapsed' | 'isExpanded'>>) {
      const entry = state.composers.find((item) => item.id === action.payload.id);
      if (!entry) return;
      entry.isCollapsed = action.payload.isCollapsed;
      entry.isExpanded = action.payload.isExpanded;
    },
    setComposer(state, action: PayloadAction<ComposerEntry>) {
      replaceById(state.composers, action.payload);
    },
    updateAllComposers(state, action: PayloadAction<ComposerEntry[]>) {
      state.composers = action.payload;
    },
    setSuccess(state, action: PayloadAction<(...args: unknown[]) => void>) {
      state.onSuccess = action.payload;
    },
    clean() {
      return { composers: [], suggestions: [], onSuccess: noop };
    },
  },
});
