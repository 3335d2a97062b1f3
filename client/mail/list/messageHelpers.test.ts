import { describe, expect, it } from 'vitest';
import type { Message } from '../../core/records';
import { moveBody } from './messageActions';
import {
  attachmentChips,
  authorLine,
  avatarName,
  filterMessage,
  formatMessagesListDate,
  getColorsFromDateForBadge,
  getCurrentIntro,
  isExpiredMessage,
  suggestionLine,
  timeUntil,
} from './messageHelpers';

function message(id: number, fields: Partial<Message> = {}): Message {
  return {
    id,
    mailbox: 'm',
    thread: `t${id}`,
    from: { address: 'ann@velmor.test', name: 'Ann' },
    to: [{ address: 'bob@velmor.test', name: 'Bob' }],
    subject: 's',
    date: '2026-01-01T00:00:00Z',
    idate: '2026-01-01T00:00:00Z',
    seen: false,
    flagged: false,
    ...fields,
  };
}

const file = (filename: string, disposition: 'attachment' | 'inline' = 'attachment') => ({
  id: filename,
  filename,
  contentType: 'application/octet-stream',
  size: 1,
  disposition,
});

describe('filterMessage', () => {
  const list = [
    message(1, { seen: true, address: 'alias-1' }),
    message(2, { flagged: true, address: 'alias-2' }),
    message(3, { attachments: [file('a.pdf')] }),
    message(4, { seen: true, flagged: true, attachments: [] }),
  ];
  it.each([
    ['all', null, [1, 2, 3, 4]],
    ['read', null, [1, 4]],
    ['unread', null, [2, 3]],
    ['starred', null, [2, 4]],
    ['attachments', null, [3]],
    ['unknown', null, [1, 2, 3, 4]],
    // messages without an address always pass the alias filter
    ['all', { id: 'alias-1' }, [1, 3, 4]],
    ['starred', { id: 'alias-2' }, [2, 4]],
  ])('%s with alias %j keeps %j', (filter, alias, expected) => {
    expect(filterMessage(list, filter, alias).map((entry) => entry.id)).toEqual(expected);
  });
});

describe('getCurrentIntro', () => {
  it.each([
    ['a2a', false, 'hello', 'Velmor Secured message'],
    ['password', true, 'x', 'You have sent encrypted message.'],
    ['password', false, 'x', 'You have received an encrypted message'],
    ['file', false, 'x', 'Encrypted message'],
    [null, false, 'Hi ---------- Forwarded message --------- From: a', 'Forwarded message'],
    [null, false, 'Plain text', 'Plain text'],
    [null, false, null, ''],
  ] as const)('%s (mine: %s) %j → %j', (encryption, isMyAddress, intro, expected) => {
    expect(getCurrentIntro({ intro, encryption, isMyAddress })).toBe(expected);
  });
});

describe('formatMessagesListDate', () => {
  // Device clock at 14:00 UTC on 15 March 2024 (the tests run with TZ unset, i.e. UTC).
  const now = new Date('2024-03-15T14:00:00Z');
  it.each([
    ['today, 24h', '2024-03-15T08:05:00Z', '24h', 'UTC', '08:05'],
    ['today, 12h', '2024-03-15T15:05:00Z', '12h', 'UTC', '3:05 PM'],
    ['today in another zone', '2024-03-15T08:05:00Z', '24h', 'Asia/Tokyo', '17:05'],
    ['earlier this month', '2024-03-05T10:00:00Z', '24h', 'UTC', '05 March'],
    ['another month', '2024-02-05T10:00:00Z', '24h', 'UTC', '05.02.2024'],
    ['another year', '2023-03-05T10:00:00Z', '12h', 'UTC', '05.03.2023'],
    ['no date', 'not a date', '24h', 'UTC', ''],
  ] as const)('%s', (_name, date, format, zone, expected) => {
    expect(formatMessagesListDate(date, format, zone, now)).toBe(expected);
  });
});

describe('timeUntil and its badge colours', () => {
  const now = new Date('2024-03-15T12:00:00Z');
  it.each([
    ['days', '2024-03-18T13:00:00Z', '3 d', 'year', '#D9F9E6'],
    ['exactly one day', '2024-03-16T12:00:00Z', '1 d', 'year', '#D9F9E6'],
    ['hours', '2024-03-16T11:59:00Z', '23 h', 'hour', '#FBF2CB'],
    ['minutes', '2024-03-15T12:59:59Z', '59 m', 'minute', '#FDE9E9'],
    ['past', '2024-03-14T12:00:00Z', '0 m', 'minute', '#FDE9E9'],
  ])('%s', (_name, expiry, text, type, background) => {
    const left = timeUntil(expiry, 'Europe/Berlin', now);
    expect(left).toEqual({ text, type });
    expect(getColorsFromDateForBadge(left.type).background).toBe(background);
  });

  it('knows when a password message has expired', () => {
    const at = Date.parse('2024-03-15T12:00:00Z');
    const expired = { encryptionType: 'password' as const, encryptedContent: { key: 'k', hint: '', expiredAt: '2024-03-15T11:00:00Z' } };
    expect(isExpiredMessage(expired, at)).toBe(true);
    expect(isExpiredMessage({ ...expired, encryptedContent: { ...expired.encryptedContent, expiredAt: '2024-03-16T00:00:00Z' } }, at)).toBe(false);
    expect(isExpiredMessage({ ...expired, encryptionType: 'a2a' }, at)).toBe(false);
  });
});

describe('row texts', () => {
  const people = [
    { address: 'bob@velmor.test', name: 'Bob' },
    { address: 'cy@velmor.test', name: '' },
    { address: 'dee@velmor.test', name: 'Dee' },
  ];
  it.each([
    ['inbox, one recipient', 'inbox', message(1), 'Ann', 'ANN'],
    ['inbox, many recipients', 'inbox', message(1, { to: people }), 'Ann, Bob, Dee', 'ANN'],
    ['sent lists every recipient', 'sent', message(1, { to: people }), 'To: Bob, cy@velmor.test, Dee', 'BOB'],
    ['drafts without recipients', 'drafts', message(1, { to: [] }), 'Ann', 'ANN'],
    ['thread size follows', 'inbox', message(1, { threadSize: 3 }), 'Ann 3', 'ANN'],
    ['sender without a name', 'junk', message(1, { from: { address: 'x@y.z' } }), 'x@y.z', 'X@Y.Z'],
  ])('%s', (_name, path, entry, author, avatar) => {
    expect(authorLine(entry, path)).toBe(author);
    expect(avatarName(entry, path)).toBe(avatar);
  });

  it('builds the search drop-down line', () => {
    const sent = message(1, { to: [people[0]], cc: [people[1]], bcc: [people[2]] });
    expect(suggestionLine(sent, 'sent')).toBe('Me to Bob, cy@velmor.test, Dee');
    expect(suggestionLine(sent, 'inbox')).toBe('Ann to me');
  });

  it('shows chips for real attachments and hides encrypted files’ extensions', () => {
    const files = [file('Encrypted file.zip'), file('logo.png', 'inline'), file('notes.txt')];
    expect(attachmentChips(message(1, { attachments: files, encryptionType: 'file' })).map(({ attachment, hideType }) => [attachment.filename, hideType])).toEqual([
      ['Encrypted file.zip', true],
      ['notes.txt', false],
    ]);
    expect(attachmentChips(message(1, { attachments: files })).map(({ hideType }) => hideType)).toEqual([false, false]);
  });
});

describe('moveBody', () => {
  const selection = [
    { id: 1, mailbox: 'in', thread: 'a' },
    { id: 2, mailbox: 'in', thread: 'a' },
    { id: 3, mailbox: 'in', thread: 'b' },
  ];
  it.each([
    ['trash', { destination: '9', threads: ['a', 'b'] }],
    ['junk', { destination: '9', threads: ['a', 'b'] }],
    ['inbox', { destination: '9', batch: [{ mailbox: 'in', uid: 1 }, { mailbox: 'in', uid: 2 }, { mailbox: 'in', uid: 3 }] }],
    ['Work', { destination: '9', batch: [{ mailbox: 'in', uid: 1 }, { mailbox: 'in', uid: 2 }, { mailbox: 'in', uid: 3 }] }],
  ])('into %s', (path, expected) => {
    expect(moveBody({ id: '9', path }, '9', selection)).toEqual(expected);
  });
});
