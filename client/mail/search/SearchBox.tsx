import { useCallback, useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useNavigate } from 'react-router';
import { messageApi, searchParams } from '../../core/api/messageApi';
import { APP_ROUTES } from '../../core/constants';
import type { Message, MessageListAnswer } from '../../core/records';
import { messageSlice } from '../../core/store/messageSlice';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { normalizeSubject } from '../html/messageHtml';
import { ClipIcon, ClockIcon, CloseIcon, MailIcon, SearchIcon } from '../icons';
import { ExpiryBadge } from '../list/MessageItem';
import { deviceTimeZone, formatSuggestionDate, suggestionLine } from '../list/messageHelpers';
import { ID_INPUT_SEARCH_MESSAGES, SEARCH_DEBOUNCE_MS, SEARCH_SUGGESTIONS_LIMIT } from './searchConstants';
import { addSearchHistory, readSearchHistory } from './searchHistory';
import './search.css';

interface LastAnswer {
  text: string;
  answer: MessageListAnswer;
}

function Suggestion({ message, mailboxPath, timeZone, onOpen }: { message: Message; mailboxPath: string | undefined; timeZone: string; onOpen: () => void }) {
  const expiredAt = message.encryptionType === 'password' ? message.encryptedContent?.expiredAt : undefined;
  return (
    <li>
      <button type="button" className="search-item" onClick={onOpen}>
        <MailIcon size={18} />
        <span className="search-item-text">
          <span className="search-item-subject">{normalizeSubject(message.subject)}</span>
          <span className="search-item-line">{suggestionLine(message, mailboxPath)}</span>
        </span>
        {expiredAt ? <ExpiryBadge expiredAt={expiredAt} timeZone={timeZone} /> : null}
        {(message.attachments?.length ?? 0) > 0 ? <ClipIcon size={16} /> : null}
        <span className="search-item-date">{formatSuggestionDate(message.idate, timeZone)}</span>
      </button>
    </li>
  );
}

/** The desktop search box: searches as the user types, suggests, and can show its results as the list. */
export function SearchBox() {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const text = useAppSelector((state) => state.message.search);
  const isFocused = useAppSelector((state) => state.message.isFocused);
  const mailbox = useAppSelector((state) => state.mailbox.selected);
  const timeZone = useAppSelector((state) => state.user.data?.timezone) || deviceTimeZone();
  const [resultsMode, setResultsMode] = useState(false);
  const [last, setLast] = useState<LastAnswer | null>(null);
  const [history, setHistory] = useState(readSearchHistory);
  const root = useRef<HTMLDivElement>(null);
  const debounce = useRef<ReturnType<typeof setTimeout>>(undefined);
  // The search runs after a pause; it must see the mode of that moment, not of the keystroke.
  const resultsModeRef = useRef(resultsMode);
  resultsModeRef.current = resultsMode;

  useEffect(() => () => clearTimeout(debounce.current), []);

  const runSearch = useCallback(
    async (searchText: string, showInList = resultsModeRef.current) => {
      if (!mailbox) return;
      if (showInList) dispatch(messageSlice.actions.setIsValidating(true));
      const answer = await dispatch(messageApi.endpoints.refreshMessages.initiate({ mailbox: mailbox.id, params: searchParams(searchText) }));
      const data = 'data' in answer ? answer.data : undefined;
      if (!data?.success) {
        // A failed search leaves the list as it was, skeleton included.
        if (showInList) dispatch(messageSlice.actions.setIsValidating(false));
        return;
      }
      setLast({ text: searchText, answer: data });
      if (showInList) dispatch(messageSlice.actions.setSearchData({ data: { ...data, results: data.results ?? [] }, search: searchText }));
      if (showInList) dispatch(messageSlice.actions.setIsValidating(false));
    },
    [dispatch, mailbox],
  );

  const schedule = (searchText: string) => {
    clearTimeout(debounce.current);
    debounce.current = setTimeout(() => void runSearch(searchText), SEARCH_DEBOUNCE_MS);
  };

  // A press outside the box and its drop-down ends the focus.
  useEffect(() => {
    if (!isFocused) return;
    const onPress = (event: MouseEvent) => {
      if (root.current && !root.current.contains(event.target as Node)) dispatch(messageSlice.actions.setFocused(false));
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [isFocused, dispatch]);

  const remember = (searchText: string) => {
    if (searchText) setHistory(addSearchHistory(searchText));
  };

  const showAll = async (searchText: string) => {
    if (!mailbox) return;
    clearTimeout(debounce.current);
    navigate(APP_ROUTES.MAILBOX(mailbox.id));
    setResultsMode(true);
    resultsModeRef.current = true;
    // The last answer may be for an older text when Enter comes before the pause ends.
    if (last && last.text === searchText) {
      dispatch(messageSlice.actions.setSearchData({ data: { ...last.answer, results: last.answer.results ?? [] }, search: searchText }));
    } else {
      await runSearch(searchText, true);
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    remember(text);
    void showAll(text);
  };

  const openResult = (message: Message) => {
    remember(text);
    setResultsMode(false);
    dispatch(messageSlice.actions.setFocused(false));
    dispatch(messageSlice.actions.setSearch(''));
    navigate(APP_ROUTES.MESSAGE(message.mailbox, message.id));
  };

  const clear = () => {
    clearTimeout(debounce.current);
    dispatch(messageSlice.actions.setSearch(''));
    dispatch(messageSlice.actions.setFocused(false));
    void runSearch('');
  };

  const results = last?.answer.results ?? [];
  const showHistory = isFocused && text === '' && history.length > 0;
  const showSuggestions = isFocused && text !== '' && !resultsMode && results.length > 0;

  return (
    <div className="search-box" ref={root}>
      <SearchIcon size={18} className="search-icon" />
      <input
        id={ID_INPUT_SEARCH_MESSAGES}
        className="header-search"
        type="search"
        placeholder="Search"
        aria-label="Search"
        autoComplete="off"
        value={text}
        onFocus={() => dispatch(messageSlice.actions.setFocused(true))}
        onChange={(event) => {
          dispatch(messageSlice.actions.setSearch(event.target.value));
          schedule(event.target.value);
        }}
        onKeyDown={onKeyDown}
      />
      {text ? (
        <button type="button" className="search-clear" aria-label="Clear search" onClick={clear}>
          <CloseIcon size={16} />
        </button>
      ) : null}
      {showHistory ? (
        <ul className="search-dropdown" aria-label="Search history">
          {[...history].reverse().map((entry) => (
            <li key={entry}>
              <button
                type="button"
                className="search-item"
                onClick={async () => {
                  await runSearch(entry);
                  dispatch(messageSlice.actions.setSearch(entry));
                }}
              >
                <ClockIcon size={18} />
                <span className="search-item-subject">{entry}</span>
              </button>
            </li>
          ))}
        </ul>
      ) : null}
      {showSuggestions ? (
        <ul className="search-dropdown" aria-label="Search suggestions">
          {results.slice(0, SEARCH_SUGGESTIONS_LIMIT).map((message) => (
            <Suggestion
              key={`${message.mailbox}-${message.id}`}
              message={message}
              mailboxPath={mailbox?.path}
              timeZone={timeZone}
              onOpen={() => openResult(message)}
            />
          ))}
          {results.length > SEARCH_SUGGESTIONS_LIMIT ? (
            <li>
              <button type="button" className="search-item search-all" onClick={() => void showAll(text)}>
                Show all results
              </button>
            </li>
          ) : null}
        </ul>
      ) : null}
    </div>
  );
}
