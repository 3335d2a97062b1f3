// The sidebar's custom-folder list: its order, the "More"/"Less" marker and reordering by drag.
import { sortFolders, sortMailboxes, isMainMailbox } from '../../core/mailboxes';
import type { Mailbox, MailboxPosition } from '../../core/records';

export const EXPAND_ID = 'expand';

/** Where the collapsed list is cut: the marker never stands after this index. */
const MARKER_MAX_INDEX = 3;
/** Without a saved order the marker follows the first two folders. */
const DEFAULT_VISIBLE = 2;
/** A shorter list (marker included) shows no marker. */
const MARKER_MIN_ENTRIES = 4;

export const EXPAND_MARKER: Mailbox = { id: EXPAND_ID, name: '', path: '', total: 0, unseen: 0 };

export const isMarker = (entry: Pick<Mailbox, 'id'>) => entry.id === EXPAND_ID;

export function mainMailboxes(list: readonly Mailbox[]): Mailbox[] {
  return sortMailboxes(list).filter(isMainMailbox);
}

/** The custom folders with the marker placed, by the saved order when there is one. */
export function customFolderList(list: readonly Mailbox[], positions: readonly MailboxPosition[] | null | undefined): Mailbox[] {
  const folders = list.filter((mailbox) => !isMainMailbox(mailbox));
  if (positions && positions.length > 0) return sortFolders([...folders, EXPAND_MARKER], positions);
  return [...folders.slice(0, DEFAULT_VISIBLE), EXPAND_MARKER, ...folders.slice(DEFAULT_VISIBLE)];
}

export interface VisibleFolders {
  entries: Mailbox[];
  showMarker: boolean;
}

/** What the sidebar renders: collapsed, nothing after the marker shows. */
export function visibleFolders(list: readonly Mailbox[], expanded: boolean): VisibleFolders {
  const showMarker = list.length >= MARKER_MIN_ENTRIES;
  const markerAt = list.findIndex(isMarker);
  const entries = !showMarker || expanded || markerAt === -1 ? [...list] : list.slice(0, markerAt + 1);
  return { entries: showMarker ? entries : entries.filter((entry) => !isMarker(entry)), showMarker };
}

/** The list after a drop, or null when nothing changed. */
export function reorderFolders(list: readonly Mailbox[], from: number, to: number | null | undefined): Mailbox[] | null {
  if (to === null || to === undefined || to === from) return null;
  const next = [...list];
  const [moved] = next.splice(from, 1);
  next.splice(to, 0, moved);
  const markerAt = next.findIndex(isMarker);
  if (markerAt > MARKER_MAX_INDEX) {
    const [marker] = next.splice(markerAt, 1);
    next.splice(MARKER_MAX_INDEX, 0, marker);
  }
  return next;
}

export function positionsOf(list: readonly Mailbox[]): MailboxPosition[] {
  return list.map((entry, index) => ({ index, id: entry.id }));
}
