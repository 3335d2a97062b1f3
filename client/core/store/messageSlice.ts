import { createSlice, type PayloadAction } from '@reduxjs/toolkit';
import { applySearchFilters, type SearchFilterValues } from '../../mail/search/mobileSearchFilters';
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
  /** The search text the list data answers ("" for the mailbox's ordinary list); paging repeats it. */
  listSearch: string;
  /** The phone search's filters: its folder gives the further pages, the rest narrows every page. */
  listFilters: SearchFilterValues | null;
}

export type MessageKey = { id: number; mailbox: string };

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
  listSearch: '',
  listFilters: null,
};

const sameMessage = (a: MessageKey, b: MessageKey) => a.id === b.id && a.mailbox === b.mailbox;

const keyOf = (entry: MessageKey) => `${entry.mailbox}/${entry.id}`;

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
    /** The mailbox's ordinary list. */
    setData(state, action: PayloadAction<MessageListAnswer>) {
      state.data = action.payload;
      state.listSearch = '';
      state.listFilters = null;
    },
    /** A search answer shown as the list, narrowed by the filters if given; its further pages repeat both. */
    setSearchData(state, action: PayloadAction<{ data: MessageListAnswer; search: string; filters?: SearchFilterValues }>) {
      const { data, search, filters } = action.payload;
      state.data = filters ? { ...data, results: applySearchFilters(data.results ?? [], filters) } : data;
      state.listSearch = search;
      state.listFilters = filters ?? null;
    },
    /**
     * The next page, appended unless the list was replaced since the page was asked for (its cursor
     * no longer matches), which would mix two lists.
     */
    appendPage(state, action: PayloadAction<{ cursor: string; page: MessageListAnswer }>) {
      const { cursor, page } = action.payload;
      if (state.data.nextCursor !== cursor) return;
      const known = new Set((state.data.results ?? []).map(keyOf));
      const results = state.listFilters ? applySearchFilters(page.results ?? [], state.listFilters) : (page.results ?? []);
      const fresh = results.filter((message) => !known.has(keyOf(message)));
      state.data = { ...page, results: [...(state.data.results ?? []), ...fresh] };
    },
    setSeen(state, action: PayloadAction<{ messages: MessageKey[]; seen: boolean }>) {
      const keys = new Set(action.payload.messages.map(keyOf));
      for (const message of state.data.results ?? []) {
        if (keys.has(keyOf(message))) message.seen = action.payload.seen;
      }
    },
    setFlagged(state, action: PayloadAction<{ messages: MessageKey[]; flagged: boolean }>) {
      const keys = new Set(action.payload.messages.map(keyOf));
      for (const message of state.data.results ?? []) {
        if (keys.has(keyOf(message))) message.flagged = action.payload.flagged;
      }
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
    toggleSelected(state, action: PayloadAction<SelectedMessage>) {
      const rest = state.selected.filter((entry) => !sameMessage(entry, action.payload));
      state.selected = rest.length === state.selected.length ? [...rest, action.payload] : rest;
    },
    updateMessage(state, action: PayloadAction<Message>) {
      const results = state.data.results ?? [];
      // Ids repeat across mailboxes: a message is its (id, mailbox) pair.
      const index = results.findIndex((message) => sameMessage(message, action.payload));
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
