// The service's names of the main mailboxes, rewritten to the client's paths and names, and the
// orders the client shows mailboxes in.
import { MAIN_MAILBOXES } from './constants';
import type { Mailbox, MailboxPosition } from './records';

export const MAILBOX_FORMAT: Record<string, string> = {
  INBOX: 'inbox',
  'Sent Mail': 'sent',
  Drafts: 'drafts',
  Trash: 'trash',
  Junk: 'junk',
};

export function formatMailboxes(list: Mailbox[] | null | undefined): Mailbox[] {
  return (list ?? []).map((mailbox) => {
    const path = MAILBOX_FORMAT[mailbox.path];
    return path ? { ...mailbox, path, name: path[0].toUpperCase() + path.slice(1) } : mailbox;
  });
}

/** A main mailbox is known by its (already formatted) path, never by its name or id. */
export function isMainMailbox(mailbox: Pick<Mailbox, 'path'>): boolean {
  return (MAIN_MAILBOXES as readonly string[]).includes(mailbox.path);
}

/** Main mailboxes first, then custom folders; each group keeps the service's order. */
export function sortMailboxes<T extends Pick<Mailbox, 'path'>>(list: readonly T[]): T[] {
  return [...list.filter(isMainMailbox), ...list.filter((mailbox) => !isMainMailbox(mailbox))];
}

/** By the saved index of each id; folders without one go last, ties keep their order. */
export function sortFolders<T extends { id: string }>(folders: readonly T[], positions: readonly MailboxPosition[]): T[] {
  const index = new Map(positions.map((position) => [position.id, position.index]));
  const rank = (folder: T) => index.get(folder.id) ?? Number.POSITIVE_INFINITY;
  // Array.prototype.sort is stable; Infinity - Infinity is NaN, so compare explicitly.
  return [...folders].sort((a, b) => {
    const left = rank(a);
    const right = rank(b);
    return left === right ? 0 : left < right ? -1 : 1;
  });
}
