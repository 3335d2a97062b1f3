import { describe, expect, it } from 'vitest';
import { getDefaultValuesForOpenComposer } from '../../composer/replyValues';
import type { Message } from '../../core/records';
import { messageForComposer } from './usePhoneReply';

const ann = { address: 'ann@x.org', name: 'Ann' };
const me = { address: 'me@velmor.test', name: '' };
const encrypted = {
  id: 7,
  mailbox: 'inbox',
  thread: 't',
  subject: 'Plan',
  date: '2026-01-02T10:00:00Z',
  idate: '2026-01-02T10:00:00Z',
  seen: true,
  flagged: false,
  encryptionType: 'a2a',
  html: ['U2FsdGVkX1-ciphertext'],
  from: ann,
  to: [me],
  cc: [{ address: 'cat@x.org' }],
} as Message;

describe('the message a phone reply quotes', () => {
  const quoted = messageForComposer(encrypted, '<p>meet at noon</p>');

  it('quotes the body as read, never the ciphertext', () => {
    const values = getDefaultValuesForOpenComposer('reply', quoted, { address: me.address, name: 'Me' }, [me], []);
    expect(values.blockquote).toContain('meet at noon');
    expect(values.blockquote).not.toContain('ciphertext');
  });

  it('names every recipient without a name by its address', () => {
    expect(quoted.to).toEqual([{ address: me.address, name: me.address }]);
    expect(quoted.cc).toEqual([{ address: 'cat@x.org', name: 'cat@x.org' }]);
    expect(quoted.from).toEqual(ann);
  });
});
