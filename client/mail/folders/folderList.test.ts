import { describe, expect, it } from 'vitest';
import type { Mailbox } from '../../core/records';
import { customFolderList, EXPAND_ID, positionsOf, reorderFolders, visibleFolders } from './folderList';
import { isDuplicateName, isDuplicatePath } from './folderCommands';

const box = (id: string, path = id): Mailbox => ({ id, path, name: path, total: 0, unseen: 0 });
const ids = (list: readonly { id: string }[]) => list.map((entry) => entry.id);
const mains = [box('in', 'inbox'), box('se', 'sent'), box('dr', 'drafts'), box('ju', 'junk'), box('tr', 'trash')];

describe('customFolderList and visibleFolders', () => {
  it.each([
    ['two folders: no marker, both visible', ['a', 'b'], null, false, ['a', 'b']],
    ['three folders: the third hides behind "More"', ['a', 'b', 'c'], null, false, ['a', 'b', EXPAND_ID]],
    ['expanded shows everything', ['a', 'b', 'c'], null, true, ['a', 'b', EXPAND_ID, 'c']],
    ['a saved order places the marker', ['a', 'b', 'c', 'd'], [{ id: 'd', index: 0 }, { id: EXPAND_ID, index: 1 }], false, ['d', EXPAND_ID]],
    ['an empty saved order is no order', ['a', 'b', 'c'], [], false, ['a', 'b', EXPAND_ID]],
  ])('%s', (_name, folders, positions, expanded, expected) => {
    const list = customFolderList([...mains, ...folders.map((id) => box(id))], positions);
    expect(ids(visibleFolders(list, expanded).entries)).toEqual(expected);
  });
});

describe('reorderFolders', () => {
  const list = [box('a'), box('b'), box(EXPAND_ID), box('c'), box('d'), box('e')];
  it.each([
    ['no destination', 0, null, null],
    ['same index', 1, 1, null],
    ['a folder moved up', 3, 0, ['c', 'a', 'b', EXPAND_ID, 'd', 'e']],
    // the marker would land at index 5: it goes back to index 3
    ['the marker dragged past index 3', 2, 5, ['a', 'b', 'c', EXPAND_ID, 'd', 'e']],
    ['folders pushing the marker down', 0, 4, ['b', EXPAND_ID, 'c', 'd', 'a', 'e']],
  ])('%s', (_name, from, to, expected) => {
    const next = reorderFolders(list, from, to);
    expect(next && ids(next)).toEqual(expected);
  });

  it('saves every entry with its position, the marker included', () => {
    expect(positionsOf([box('x'), box(EXPAND_ID)])).toEqual([
      { index: 0, id: 'x' },
      { index: 1, id: EXPAND_ID },
    ]);
  });
});

describe('duplicate folder names', () => {
  it.each([
    ['Inbox', true],
    ['INBOX', true],
    ['work', true],
    ['Work 2', false],
  ])('%s as a new name is a duplicate: %s', (name, duplicate) => {
    expect(isDuplicateName([{ name: 'Inbox' }, { name: 'Work' }], name)).toBe(duplicate);
  });

  it('checks a rename against paths', () => {
    expect(isDuplicatePath([{ path: 'inbox' }, { path: 'Work' }], 'WORK')).toBe(true);
    expect(isDuplicatePath([{ path: 'inbox' }], 'Inbox ')).toBe(false);
  });
});
