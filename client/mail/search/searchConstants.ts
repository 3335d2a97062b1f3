/** The search input's id: "New search" moves the keyboard focus into it. */
export const ID_INPUT_SEARCH_MESSAGES = 'input-search-messages';

/** Suggestions shown under the search box before "Show all results". */
export const SEARCH_SUGGESTIONS_LIMIT = 7;

export const SEARCH_DEBOUNCE_MS = 320;
