import { describe, expect, it } from 'vitest';
import type { Message } from '../../core/records';
import { applySearchFilters, type SearchEmailOption } from './mobileSearchFilters';

const base = { mailbox: 'm', thread: 't', subject: '', date: '', idate: '', seen: true, flagged: false, from: { address: 'x@velmor.test' } };
const file = (disposition: 'attachment' | 'inline') => ({ id: disposition, filename: 'f', contentType: 'text/plain', size: 1, disposition });

const MESSAGES: Message[] = [
  { ...base, id: 1 },
  { ...base, id: 2, seen: false },
  { ...base, id: 3, attachments: [file('attachment')] },
  { ...base, id: 4, attachments: [file('inline')] },
  { ...base, id: 5, attachments: [file('inline'), file('attachment')] },
  { ...base, id: 6, flagged: true },
  { ...base, id: 7, encryptionType: 'password' },
  { ...base, id: 8, from: { address: 'boss@velmor.test' } },
  { ...base, id: 9, to: [{ address: 'boss@velmor.test' }] },
  { ...base, id: 10, bcc: [{ address: 'boss@velmor.test' }] },
  { ...base, id: 11, cc: [{ address: 'big-boss@velmor.test' }] },
];

const ids = (messages: Message[]) => messages.map((message) => message.id);

describe('applySearchFilters', () => {
  it.each([
    ['all', [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]],
    ['unread', [2]],
    // a message whose only attachments are inline pictures is left out
    ['attachment', [3, 5]],
    ['star', [6]],
    ['encrypted', [7]],
  ] as [SearchEmailOption, number[]][])('emails "%s" keeps %j', (emails, expected) => {
    expect(ids(applySearchFilters(MESSAGES, { emails, aliases: 'all' }))).toEqual(expected);
  });

  it('keeps mail from an alias (address containing it) or sent to it exactly', () => {
    expect(ids(applySearchFilters(MESSAGES, { emails: 'all', aliases: 'boss@velmor.test' }))).toEqual([8, 9, 10]);
  });

  it('applies both filters together', () => {
    const messages: Message[] = [
      { ...base, id: 1, seen: false, to: [{ address: 'a@velmor.test' }] },
      { ...base, id: 2, seen: true, to: [{ address: 'a@velmor.test' }] },
      { ...base, id: 3, seen: false },
    ];
    expect(ids(applySearchFilters(messages, { emails: 'unread', aliases: 'a@velmor.test' }))).toEqual([1]);
  });
});
