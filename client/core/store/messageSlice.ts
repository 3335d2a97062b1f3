import { createSlice, type PayloadAction } from '@reduxjs/toolkit';
import type { Message, MessageListAnswer } from '../records';

export interface SelectedMessage {
  id: number;
  mailbox: string;
  thread: string;
}

export type ScrollDirection = 'up' | 'down';

export interface MessageState {
  data: MessageListAnswer;
  isLoading: boolean;
  isValidating: boolean;
  search: string;
  direction: ScrollDirection;
  isFocused: boolean;
  selected: SelectedMessage[];
  active: number;
  isLoaded: boolean;
  filter: string;
}

const initialState: MessageState = {
  data: { total: 0, results: [] },
  isLoading: false,
  isValidating: false,
  search: '',
  direction: 'up',
  isFocused: false,
  selected: [],
  active: 0,
  isLoaded: false,
  filter: 'all',
};

const sameMessage = (a: { id: number; mailbox: string }, b: { id: number; mailbox: string }) =>
  a.id === b.id && a.mailbox === b.mailbox;

export const messageSlice = createSlice({
  name: 'message',
  initialState,
  reducers: {
    setIsLoading(state, action: PayloadAction<boolean>) {
      state.isLoading = action.payload;
    },
    setIsLoaded(state, action: PayloadAction<boolean>) {
      state.isLoaded = action.payload;
    },
    setSearch(state, action: PayloadAction<string>) {
      state.search = action.payload;
    },
    setFocused(state, action: PayloadAction<boolean>) {
      state.isFocused = action.payload;
    },
    setFilter(state, action: PayloadAction<string>) {
      state.filter = action.payload;
    },
    setDitection(state, action: PayloadAction<ScrollDirection>) {
      state.direction = action.payload;
    },
    setIsValidating(state, action: PayloadAction<boolean>) {
      state.isValidating = action.payload;
    },
    setData(state, action: PayloadAction<MessageListAnswer>) {
      state.data = action.payload;
    },
    setActive(state, action: PayloadAction<number>) {
      state.active = action.payload;
    },
    setSelected(state, action: PayloadAction<SelectedMessage[]>) {
      state.selected = action.payload;
    },
    removeSelected(state, action: PayloadAction<{ id: number; mailbox: string }>) {
      state.selected = state.selected.filter((entry) => !sameMessage(entry, action.payload));
    },
    addSelected(state, action: PayloadAction<SelectedMessage>) {
      state.selected.push(action.payload);
    },
    updateMessage(state, action: PayloadAction<Message>) {
      const results = state.data.results ?? [];
      const index = results.findIndex((message) => message.id === action.payload.id);
      if (index !== -1) results[index] = action.payload;
    },
    setMessages(state, action: PayloadAction<Message[]>) {
      state.data.results = action.payload;
    },
    removeMessages(state, action: PayloadAction<{ id: number; mailbox: string }[]>) {
      const gone = action.payload;
      state.data.results = (state.data.results ?? []).filter(
        (message) => !gone.some((entry) => sameMessage(entry, message)),
      );
    },
    clean(state) {
      return { ...initialState, direction: state.direction, active: state.active };
    },
  },
});
