import { useEffect, useMemo, useRef } from 'react';
import { messageApi } from '../../core/api/messageApi';
import { APP_CDN } from '../../core/config';
import { DEFAULT_MAILBOXES_PATH } from '../../core/constants';
import type { Message } from '../../core/records';
import { messageSlice } from '../../core/store/messageSlice';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { Spinner } from '../../kit/Spinner';
import { ID_INPUT_SEARCH_MESSAGES } from '../search/searchConstants';
import { isMobile } from '../../core/device';
import { MessageItem, type RowHandlers } from './MessageItem';
import { MessageItemMobile } from './MessageItemMobile';
import { deleteMessages, markFlagged, markSeen, moveMessages, refetchFirstPage } from './messageActions';
import { deviceTimeZone } from './messageHelpers';
import { useOpenMessage } from './openMessage';
import { useShownMessages } from './useShownMessages';
import './list.css';

const SKELETON_ROWS = 12;

const Row = isMobile ? MessageItemMobile : MessageItem;

export type EmptyVariant = 'search' | 'filter' | 'trash' | 'default';

export function emptyVariant({
  search,
  isFocused,
  filter,
  mailboxPath,
}: {
  search: string;
  isFocused: boolean;
  filter: string;
  mailboxPath: string | undefined;
}): EmptyVariant {
  if (search || isFocused) return 'search';
  if (filter !== 'all') return 'filter';
  if (mailboxPath === DEFAULT_MAILBOXES_PATH.TRASH) return 'trash';
  return 'default';
}

function Picture({ file, size }: { file: string; size: [number, number] }) {
  return (
    <img
      className="empty-picture"
      src={`${APP_CDN}${file}`}
      width={size[0]}
      height={size[1]}
      alt=""
      onError={(event) => {
        event.currentTarget.style.visibility = 'hidden';
      }}
    />
  );
}

function EmptyState({ variant }: { variant: EmptyVariant }) {
  const dispatch = useAppDispatch();
  const leaveSearch = (keepFocus: boolean) => {
    dispatch(messageSlice.actions.setFocused(keepFocus));
    dispatch(messageSlice.actions.setSearch(''));
    dispatch(refetchFirstPage());
    if (keepFocus) document.getElementById(ID_INPUT_SEARCH_MESSAGES)?.focus();
  };
  switch (variant) {
    case 'search':
      return (
        <div className="empty-state" role="status">
          <Picture file="/empty-search.webp" size={isMobile ? [156, 156] : [221, 221]} />
          <p className="empty-title">Nothing found</p>
          <p className="empty-text">Try to change search criteria or check spelling</p>
          <div className="empty-buttons">
            <button type="button" className="button-ghost" onClick={() => leaveSearch(false)}>
              Go to Inbox
            </button>
            <button type="button" className="button-primary" onClick={() => leaveSearch(true)}>
              New search
            </button>
          </div>
        </div>
      );
    case 'filter':
      return (
        <div className="empty-state" role="status">
          <Picture file="/empty-search.webp" size={[257, 257]} />
          <p className="empty-text">
            You don’t have such emails <br />
            Change filter criteria
          </p>
        </div>
      );
    case 'trash':
      return (
        <div className="empty-state" role="status">
          <Picture file="/basket.webp" size={[196, 196]} />
          <p className="empty-text">No waste in your mailbox</p>
        </div>
      );
    default:
      return (
        <div className="empty-state" role="status">
          <Picture file="/empty.png" size={[218, 196]} />
          <p className="empty-text">Messages will appear here</p>
        </div>
      );
  }
}

function Skeleton() {
  return (
    <ul className="message-list" aria-label="Loading messages" aria-busy="true">
      {Array.from({ length: SKELETON_ROWS }, (_, index) => (
        <li key={index} className="message-skeleton" data-testid="message-skeleton">
          <span className="skeleton-circle" />
          <span className="skeleton-line" />
        </li>
      ))}
    </ul>
  );
}

/** The paging sentinel: the next page loads whenever it comes into view. */
function PageSentinel({ cursor }: { cursor: string }) {
  const dispatch = useAppDispatch();
  // A search on phones may list another folder than the selected one: its pages come from there.
  const searchedMailbox = useAppSelector((state) => state.message.listFilters?.folders);
  const listedMailbox = useAppSelector((state) => state.message.data.results?.[0]?.mailbox);
  const selectedMailbox = useAppSelector((state) => state.mailbox.selected?.id);
  const mailbox = searchedMailbox ?? listedMailbox ?? selectedMailbox;
  const listSearch = useAppSelector((state) => state.message.listSearch);
  const item = useRef<HTMLLIElement>(null);
  const loading = useRef<string | null>(null);

  useEffect(() => {
    const element = item.current;
    if (!element || !mailbox) return;
    const load = async () => {
      if (loading.current === cursor) return;
      loading.current = cursor;
      const params = `?cursor=${cursor}${listSearch ? `&search=${encodeURIComponent(listSearch)}` : ''}`;
      const answer = await dispatch(messageApi.endpoints.refreshMessages.initiate({ mailbox, params }));
      if ('data' in answer && answer.data) dispatch(messageSlice.actions.appendPage({ cursor, page: answer.data }));
      // A failed page is asked for again the next time the sentinel shows.
      else loading.current = null;
    };
    const observer = new IntersectionObserver((entries) => {
      if (entries.some((entry) => entry.isIntersecting)) void load();
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [dispatch, mailbox, cursor, listSearch]);

  return (
    <li ref={item} className="message-sentinel" data-testid="page-sentinel">
      <Spinner size={20} />
    </li>
  );
}

/** The selected mailbox's rows after the filter, or its skeleton or empty state. */
export function MessageList() {
  const dispatch = useAppDispatch();
  const rows = useShownMessages();
  const data = useAppSelector((state) => state.message.data);
  const isValidating = useAppSelector((state) => state.message.isValidating);
  const search = useAppSelector((state) => state.message.search);
  const isFocused = useAppSelector((state) => state.message.isFocused);
  const filter = useAppSelector((state) => state.message.filter);
  const selected = useAppSelector((state) => state.message.selected);
  const mailboxPath = useAppSelector((state) => state.mailbox.selected?.path);
  const profile = useAppSelector((state) => state.user.data);
  const addresses = useAppSelector((state) => state.alias.data);
  const onOpen = useOpenMessage();

  const timeFormat = profile?.timeFormat ?? '24h';
  const timeZone = profile?.timezone || deviceTimeZone();
  const myAddresses = useMemo(() => new Set(addresses.map((address) => address.address.toLowerCase())), [addresses]);
  const selectedKeys = useMemo(() => new Set(selected.map((entry) => `${entry.mailbox}/${entry.id}`)), [selected]);

  const handlers = useMemo<RowHandlers>(
    () => ({
      onOpen,
      onToggleSelect: (message: Message) =>
        dispatch(messageSlice.actions.toggleSelected({ id: message.id, mailbox: message.mailbox, thread: message.thread })),
      onToggleSeen: (message: Message) => void dispatch(markSeen([message], !message.seen, { refreshCounters: false })),
      onToggleFlagged: (message: Message) => void dispatch(markFlagged([message], !message.flagged, { bulk: false })),
      onMove: (message: Message, destination: string) => dispatch(moveMessages([message], destination, { bulk: false })),
      onTrash: (message: Message) => void dispatch(deleteMessages([message], { bulk: false })),
    }),
    [dispatch, onOpen],
  );

  // Rows the filters leave out do not settle the list while more pages are to come: the sentinel asks for them.
  if (rows.length === 0 && !data.nextCursor) return <EmptyState variant={emptyVariant({ search, isFocused, filter, mailboxPath })} />;
  if (isValidating) return <Skeleton />;
  return (
    <ul className="message-list" aria-label="Messages">
      {rows.map((message) => (
        <Row
          key={`${message.mailbox}-${message.id}`}
          message={message}
          mailboxPath={mailboxPath}
          isSelected={selectedKeys.has(`${message.mailbox}/${message.id}`)}
          isFromMe={myAddresses.has(message.from?.address?.toLowerCase() ?? '')}
          timeFormat={timeFormat}
          timeZone={timeZone}
          handlers={handlers}
        />
      ))}
      {data.nextCursor ? <PageSentinel cursor={data.nextCursor} /> : null}
    </ul>
  );
}
