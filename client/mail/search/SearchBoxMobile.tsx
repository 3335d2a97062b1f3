import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { messageApi, searchParams } from '../../core/api/messageApi';
import { messageSlice } from '../../core/store/messageSlice';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { CloseIcon, SearchIcon } from '../icons';
import { SearchFilters } from './SearchFilters';
import { ID_INPUT_SEARCH_MESSAGES } from './searchConstants';
import type { SearchFilterValues } from './mobileSearchFilters';
import { addSearchHistory } from './searchHistory';
import './searchMobile.css';

const defaultFilters = (folders: string): SearchFilterValues => ({ folders, emails: 'all', aliases: 'all' });

/**
 * The search on phones: typing only stores the text; "Search" or Enter asks the service for the chosen
 * folder; the answer, narrowed by the filters (its further pages too), then stands as the list.
 */
export function SearchBoxMobile({ isShown }: { isShown: boolean }) {
  const dispatch = useAppDispatch();
  const text = useAppSelector((state) => state.message.search);
  const isFocused = useAppSelector((state) => state.message.isFocused);
  const selectedId = useAppSelector((state) => state.mailbox.selected?.id ?? '');
  const [resultsMode, setResultsMode] = useState(true);
  const [filters, setFilters] = useState(() => defaultFilters(selectedId));
  const input = useRef<HTMLInputElement>(null);

  // The folder searched follows the mailbox the user is in.
  useEffect(() => {
    setFilters((current) => ({ ...current, folders: selectedId }));
  }, [selectedId]);

  const runSearch = async (searchText: string, searchFilters: SearchFilterValues) => {
    if (!searchFilters.folders) return;
    if (resultsMode) dispatch(messageSlice.actions.setIsValidating(true));
    const answer = await dispatch(
      messageApi.endpoints.refreshMessages.initiate({ mailbox: searchFilters.folders, params: searchParams(searchText) }),
    );
    const data = 'data' in answer ? answer.data : undefined;
    if (data?.success) {
      setResultsMode(true);
      dispatch(messageSlice.actions.setSearchData({ data, search: searchText, filters: searchFilters }));
    }
    // A failed search leaves the list as it was.
    dispatch(messageSlice.actions.setIsValidating(false));
  };

  const search = () => {
    // The keyboard goes away; the search stays open with its filters.
    input.current?.blur();
    void runSearch(text, filters);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    if (text) addSearchHistory(text);
    search();
  };

  const changeFilters = (next: SearchFilterValues) => {
    setFilters(next);
    if (resultsMode) void runSearch(text, next);
  };

  const cancel = () => {
    const reset = defaultFilters(selectedId);
    setFilters(reset);
    void runSearch('', reset);
    dispatch(messageSlice.actions.setSearch(''));
    dispatch(messageSlice.actions.setFocused(false));
    setResultsMode(true);
  };

  const isOpen = isShown || isFocused;
  return (
    <div className="search-mobile" data-shown={isOpen}>
      <div className="search-mobile-inner">
        <div className="search-mobile-row">
          <div className="search-box search-box-mobile">
            <SearchIcon size={18} className="search-icon" />
            <input
              ref={input}
              id={ID_INPUT_SEARCH_MESSAGES}
              className="header-search"
              type="search"
              enterKeyHint="search"
              placeholder={isFocused ? 'Start typing...' : 'Search'}
              aria-label="Search"
              autoComplete="off"
              // Out of the tab order while folded away; "New search" still focuses it.
              tabIndex={isOpen ? undefined : -1}
              value={text}
              onFocus={() => {
                dispatch(messageSlice.actions.setFocused(true));
                setResultsMode(false);
              }}
              onChange={(event) => dispatch(messageSlice.actions.setSearch(event.target.value))}
              onKeyDown={onKeyDown}
            />
            {isFocused ? (
              <button type="button" className="search-clear" aria-label="Clear search" onClick={() => dispatch(messageSlice.actions.setSearch(''))}>
                <CloseIcon size={16} />
              </button>
            ) : null}
          </div>
          {isFocused ? (
            <button type="button" className="header-mobile-button search-cancel" onClick={cancel}>
              Cancel
            </button>
          ) : null}
        </div>
        {isFocused ? <SearchFilters filters={filters} onChange={changeFilters} /> : null}
      </div>
      {isFocused && !resultsMode ? (
        <button type="button" className="search-mobile-submit button-primary" onClick={search}>
          Search
        </button>
      ) : null}
    </div>
  );
}
