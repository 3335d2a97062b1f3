import { describe, expect, it } from 'vitest';
import { formatMailboxes, sortFolders, sortMailboxes } from './mailboxes';
import type { Mailbox } from './records';

const box = (id: string, path: string, name = path): Mailbox => ({ id, path, name, total: 0, unseen: 0 });

describe('formatMailboxes', () => {
  it('renames the service main mailboxes and keeps the rest', () => {
    const list = [box('1', 'INBOX'), box('2', 'Sent Mail'), box('3', 'Drafts'), box('4', 'Trash'), box('5', 'Junk'), box('6', 'inbox', 'inbox')];
    expect(formatMailboxes(list).map(({ path, name }) => [path, name])).toEqual([
      ['inbox', 'Inbox'],
      ['sent', 'Sent'],
      ['drafts', 'Drafts'],
      ['trash', 'Trash'],
      ['junk', 'Junk'],
      // a folder the user named "inbox" is a custom folder already formatted: it stays
      ['inbox', 'inbox'],
    ]);
    expect(formatMailboxes(null)).toEqual([]);
  });
});

describe('sortMailboxes', () => {
  it('puts main mailboxes first without reordering either group', () => {
    const list = [box('a', 'Work'), box('t', 'trash'), box('b', 'Bills'), box('i', 'inbox'), box('s', 'sent')];
    expect(sortMailboxes(list).map((mailbox) => mailbox.id)).toEqual(['t', 'i', 's', 'a', 'b']);
  });
});

describe('sortFolders', () => {
  const folders = [box('a', 'A'), box('b', 'B'), box('c', 'C'), box('d', 'D')];
  it.each([
    ['no positions keep the order', [], ['a', 'b', 'c', 'd']],
    ['saved indexes first', [{ id: 'c', index: 0 }, { id: 'a', index: 1 }], ['c', 'a', 'b', 'd']],
    ['unknown ids are ignored', [{ id: 'zz', index: 0 }, { id: 'd', index: 5 }], ['d', 'a', 'b', 'c']],
    ['ties keep their order', [{ id: 'd', index: 1 }, { id: 'b', index: 1 }], ['b', 'd', 'a', 'c']],
  ])('%s', (_name, positions, expected) => {
    expect(sortFolders(folders, positions).map((folder) => folder.id)).toEqual(expected);
  });
});
