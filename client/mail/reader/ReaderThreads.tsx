import { useEffect, useState } from 'react';
import { messageApi } from '../../core/api/messageApi';
import { updateMessage, updateThreads } from '../../core/api/messageCache';
import { isMobile } from '../../core/device';
import type { Message } from '../../core/records';
import { messageSlice } from '../../core/store/messageSlice';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { ReaderAttachments } from '../attachments/ReaderAttachments';
import { ReaderContent } from '../html/ReaderContent';
import { ReaderComposer } from '../../composer/ReaderComposer';
import { ReaderActions, type ComposeMode } from './ReaderActions';
import { ReaderRecipient } from './ReaderRecipient';
import { sendMessageChange } from '../messageRequests';
import { FOLDED_GROUP_SIZE } from './sortThreads';
import { usePhoneReply } from './usePhoneReply';
import { useReader } from './useReader';

export function ReaderSkeleton({ variant = 'page' }: { variant?: 'page' | 'thread' }) {
  return (
    <div className={`reader-skeleton reader-skeleton-${variant}`} aria-busy="true" aria-label="Loading message">
      <span />
      <span />
      <span />
    </div>
  );
}

/** Which thread entries are open, kept by the page so that reordering the groups keeps them. */
export type OpenEntries = Record<string, boolean>;

const entryKey = (entry: Message) => `${entry.mailbox}/${entry.id}`;

export interface ThreadEntryState {
  openEntries: OpenEntries;
  setOpen: (key: string, isOpen: boolean) => void;
}

function ReaderThreadItem({ entry, intro, state }: { entry: Message; intro: (message: Message) => string; state: ThreadEntryState }) {
  const dispatch = useAppDispatch();
  const key = entryKey(entry);
  // An entry starts open when it is unread or has a draft reply.
  const [initiallyOpen] = useState(!entry.seen || Boolean(entry.draftReference));
  const isOpen = state.openEntries[key] ?? initiallyOpen;
  const setIsOpen = (open: boolean) => state.setOpen(key, open);
  // Remembered at once: reading the entry marks it seen, and a remount must not close it.
  useEffect(() => {
    if (state.openEntries[key] === undefined) setIsOpen(initiallyOpen);
  }, [key]);
  const isSelected = useAppSelector((state) =>
    state.message.selected.some((selected) => selected.id === entry.id && selected.mailbox === entry.mailbox),
  );
  const isExpanded = isOpen && !isSelected;
  const full = messageApi.useGetMessageQuery({ mailbox: entry.mailbox, id: entry.id }, { skip: !isExpanded });
  const gate = useReader(full.data, { isCollapsed: !isExpanded, onCancel: () => setIsOpen(false) });

  useEffect(() => {
    if (!isExpanded || entry.seen) return;
    void dispatch(sendMessageChange({ batch: [{ mailbox: entry.mailbox, uid: entry.id }], seen: true }));
    dispatch(updateThreads({ ...entry, seen: true }));
  }, [isExpanded, entry, dispatch]);

  const toggleSelected = () => {
    if (isSelected) dispatch(messageSlice.actions.removeSelected(entry));
    else dispatch(messageSlice.actions.addSelected({ id: entry.id, mailbox: entry.mailbox, thread: entry.thread }));
  };
  const message = full.data ?? entry;
  const phoneReply = usePhoneReply();
  // Phones answer in the phone composer, never inline.
  const compose = (mode: ComposeMode) =>
    isMobile
      ? void phoneReply(mode, { message, threads: [], isThreadEntry: true })
      : dispatch(updateMessage({ id: entry.id, mailbox: entry.mailbox, composer: mode }));
  const actions = (loaded: Message) => <ReaderActions message={loaded} hasOtherMessages={false} onCompose={compose} />;

  return (
    <article className={isExpanded ? 'reader-thread-item reader-thread-item-open' : 'reader-thread-item'}>
      <div className="reader-thread-head">
        {isMobile ? null : (
          <input type="checkbox" aria-label="Select message" checked={isSelected} onChange={toggleSelected} />
        )}
        <ReaderRecipient
          message={message}
          isExpanded={isExpanded}
          isThreadEntry
          intro={intro(entry)}
          onToggle={isSelected ? undefined : () => setIsOpen(!isOpen)}
          onSelect={toggleSelected}
          isSelected={isSelected}
          onReply={() => compose('reply')}
          onForward={entry.encryptionType ? undefined : () => compose('forward')}
        />
      </div>
      {isExpanded ? (
        full.isFetching || !full.data || gate === 'pending' ? (
          <ReaderSkeleton variant="thread" />
        ) : (
          <>
            <ReaderContent message={full.data} />
            <ReaderAttachments attachments={full.data.attachments} />
            {isMobile ? actions(full.data) : <ReaderComposer message={full.data} actions={actions(full.data)} />}
          </>
        )
      ) : null}
      {isMobile ? null : <hr />}
    </article>
  );
}

/** One side of the thread around the shown message; long groups start folded. */
export function ReaderThreads({
  entries,
  intro,
  state,
}: {
  entries: Message[];
  intro: (message: Message) => string;
  state: ThreadEntryState;
}) {
  const [isUnfolded, setIsUnfolded] = useState(false);
  if (entries.length === 0) return null;
  const item = (entry: Message) => <ReaderThreadItem key={entryKey(entry)} entry={entry} intro={intro} state={state} />;
  if (entries.length < FOLDED_GROUP_SIZE || isUnfolded) return <div className="reader-threads">{entries.map(item)}</div>;
  return (
    <div className="reader-threads">
      {item(entries[0])}
      <button type="button" className="reader-show-more" onClick={() => setIsUnfolded(true)}>
        Show {entries.length - 2} more
      </button>
      {item(entries[entries.length - 1])}
    </div>
  );
}
