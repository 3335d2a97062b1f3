import { describe, expect, it } from 'vitest';
import { mailboxTitle } from './MailboxPage';
import { emptyVariant } from './MessageList';

describe('mailboxTitle', () => {
  it.each([
    [{ name: 'Inbox', unseen: 3 }, '(3) Inbox | Velmor Mail'],
    [{ name: 'Work', unseen: 0 }, 'Work | Velmor Mail'],
    [null, 'Velmor Mail'],
  ])('%j → %s', (mailbox, title) => {
    expect(mailboxTitle(mailbox)).toBe(title);
  });
});

describe('emptyVariant', () => {
  it.each([
    [{ search: 'x', isFocused: false, filter: 'unread', mailboxPath: 'trash' }, 'search'],
    [{ search: '', isFocused: true, filter: 'all', mailboxPath: 'inbox' }, 'search'],
    [{ search: '', isFocused: false, filter: 'starred', mailboxPath: 'trash' }, 'filter'],
    [{ search: '', isFocused: false, filter: 'all', mailboxPath: 'trash' }, 'trash'],
    [{ search: '', isFocused: false, filter: 'all', mailboxPath: 'Work' }, 'default'],
  ])('%j → %s', (state, variant) => {
    expect(emptyVariant(state)).toBe(variant);
  });
});
