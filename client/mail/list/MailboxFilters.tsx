import { useState } from 'react';
import { DEFAULT_MAILBOXES_PATH } from '../../core/constants';
import { messageSlice } from '../../core/store/messageSlice';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { Popover } from '../../kit/Popover';
import { MoveTo } from '../folders/MoveFolder';
import { CheckIcon, CloseIcon, FilterIcon, JunkIcon, MailIcon, ReadIcon, StarIcon, TrashIcon } from '../icons';
import { deleteMessages, entryOf, markFlagged, markSeen, moveMessages, selectedAmong } from './messageActions';
import { FILTER_MESSAGES_OPTIONS } from './messageHelpers';
import { useShownMessages } from './useShownMessages';
import './list.css';

/** "Select all": selects every row shown, or clears when all of them already are. */
function AllSelect() {
  const dispatch = useAppDispatch();
  const rows = useShownMessages();
  const selected = useAppSelector((state) => state.message.selected);
  const count = selected.length;
  const toggle = () => dispatch(messageSlice.actions.setSelected(count === rows.length ? [] : rows.map(entryOf)));
  return (
    <span className="all-select">
      <label className="all-select-label">
        <input type="checkbox" className="all-select-box" checked={count > 0} onChange={toggle} />
        {count > 0 ? `${count} Select all` : 'Select all'}
      </label>
      {count > 0 ? (
        <button type="button" className="row-button" aria-label="Clear selection" onClick={() => dispatch(messageSlice.actions.setSelected([]))}>
          <CloseIcon size={16} />
        </button>
      ) : null}
    </span>
  );
}

/** The filter menu: "Filter" or the current option, opening "Filter by". */
export function Filter() {
  const dispatch = useAppDispatch();
  const filter = useAppSelector((state) => state.message.filter);
  const [isOpen, setIsOpen] = useState(false);
  const current = FILTER_MESSAGES_OPTIONS.find((option) => option.label === filter);
  return (
    <Popover
      isOpen={isOpen}
      onOpenChange={setIsOpen}
      align="right"
      label="Filter by"
      trigger={(props) => (
        <button type="button" className="toolbar-button" {...props}>
          <FilterIcon size={18} />
          {filter === 'all' || !current ? 'Filter' : current.title}
        </button>
      )}
    >
      <div className="menu">
        <p className="menu-title">Filter by</p>
        {FILTER_MESSAGES_OPTIONS.map((option) => (
          <button
            key={option.label}
            type="button"
            role="menuitemradio"
            aria-checked={option.label === filter}
            className="menu-item"
            onClick={() => {
              dispatch(messageSlice.actions.setFilter(option.label));
              setIsOpen(false);
            }}
          >
            <span>{option.title}</span>
            {option.label === filter ? <CheckIcon size={16} /> : null}
          </button>
        ))}
      </div>
    </Popover>
  );
}

/** The list's toolbar: selection, bulk actions and the filter. */
export function MailboxFilters() {
  const dispatch = useAppDispatch();
  const rows = useShownMessages();
  const selection = useAppSelector((state) => state.message.selected);
  const mailbox = useAppSelector((state) => state.mailbox.selected);
  const mailboxes = useAppSelector((state) => state.mailbox.data);
  const path = mailbox?.path;
  const isDrafts = path === DEFAULT_MAILBOXES_PATH.DRAFTS;
  const hasSelection = selection.length > 0;

  const selectedRows = selectedAmong(rows, selection);
  const allRead = selectedRows.length > 0 && selectedRows.every((row) => row.seen);
  const allMessages = useAppSelector((state) => state.message.data.results ?? []);
  const selectedMessages = selectedAmong(allMessages, selection);
  const anyUnstarred = selectedMessages.some((row) => !row.flagged) || selectedMessages.length === 0;

  const junkTarget = mailboxes.find(
    (entry) => entry.path === (path === DEFAULT_MAILBOXES_PATH.JUNK ? DEFAULT_MAILBOXES_PATH.INBOX : DEFAULT_MAILBOXES_PATH.JUNK),
  );

  return (
    <div className="toolbar" role="toolbar" aria-label="Message actions">
      <div className="toolbar-side">
        <AllSelect />
        {!hasSelection && !isDrafts ? (
          <button
            type="button"
            className="toolbar-button"
            onClick={() => void dispatch(markSeen(rows.map(entryOf), true))}
          >
            <ReadIcon size={18} /> Mark all as read
          </button>
        ) : null}
        {hasSelection ? (
          <>
            <button type="button" className="toolbar-button" onClick={() => void dispatch(deleteMessages(selection))}>
              <TrashIcon size={18} />
              {path === DEFAULT_MAILBOXES_PATH.TRASH || isDrafts ? 'Delete forever' : 'Trash'}
            </button>
            {isDrafts ? null : (
              <>
                <button
                  type="button"
                  className="toolbar-button"
                  onClick={() => {
                    if (junkTarget) void dispatch(moveMessages(selection, junkTarget.id));
                  }}
                >
                  <JunkIcon size={18} />
                  {path === DEFAULT_MAILBOXES_PATH.JUNK ? 'Not Junk' : 'Junk'}
                </button>
                <span className="toolbar-divider" aria-hidden="true" />
                <MoveTo onSubmit={(destination) => dispatch(moveMessages(selection, destination))} />
                <button type="button" className="toolbar-button" onClick={() => void dispatch(markSeen(selection, !allRead))}>
                  {allRead ? <MailIcon size={18} /> : <ReadIcon size={18} />}
                  {allRead ? 'Mark as unread' : 'Mark as read'}
                </button>
                <button type="button" className="toolbar-button" onClick={() => void dispatch(markFlagged(selection, anyUnstarred))}>
                  <StarIcon size={18} color={anyUnstarred ? '#F5B400' : undefined} />
                  {anyUnstarred ? 'Mark as starred' : 'Remove star'}
                </button>
              </>
            )}
          </>
        ) : null}
      </div>
      {!hasSelection && !isDrafts ? (
        <div className="toolbar-side">
          <Filter />
        </div>
      ) : null}
    </div>
  );
}
