import { describe, expect, it } from 'vitest';
import type { Message } from '../core/records';
import { getCurrentRecipientForInlineComposer, getDefaultValuesForOpenComposer, getInlineRecipientSummary, getSwitchedRecipients } from './replyValues';

const me = { address: 'me@velmor.test', name: 'Me' };
const alias = { address: 'alias@velmor.test' };
const addresses = [{ address: me.address }, alias];
const ann = { address: 'ann@x.org', name: 'Ann' };
const bob = { address: 'bob@x.org', name: 'Bob' };
const cat = { address: 'cat@x.org', name: 'Cat' };

const message = (fields: Partial<Message>): Message =>
  ({ id: 7, mailbox: 'inbox', thread: 't', subject: 'Hello', date: '2026-01-02T10:00:00Z', idate: '', seen: true, flagged: false, html: '<p>hi</p>', from: ann, ...fields }) as Message;

describe('reply recipients', () => {
  const cases: { name: string; message: Message; action: 'reply' | 'replyAll' | 'forward'; threads?: Message[]; expected: object }[] = [
    {
      name: 'a received message answers its sender from the own address it reached, keeps Bcc on reply',
      message: message({ to: [alias, bob], cc: [cat], bcc: [{ address: 'dan@x.org', name: 'Dan' }] }),
      action: 'reply',
      expected: { from: { address: alias.address, name: alias.address }, to: [bob, ann], cc: [cat, { address: 'dan@x.org', name: 'Dan' }], bcc: [{ address: 'dan@x.org', name: 'Dan' }] },
    },
    {
      name: 'reply all drops Bcc',
      message: message({ to: [me], bcc: [bob] }),
      action: 'replyAll',
      expected: { from: { address: me.address, name: 'Me' }, to: [ann], cc: [bob], bcc: [] },
    },
    {
      name: 'forward has no recipients',
      message: message({ to: [me], cc: [bob] }),
      action: 'forward',
      expected: { to: [], cc: [], bcc: [] },
    },
    {
      name: 'own sent message goes to its recipients, named by the profile',
      message: message({ from: { address: me.address, name: 'old' }, to: [bob] }),
      action: 'reply',
      expected: { from: { address: me.address, name: 'Me' }, to: [bob] },
    },
    {
      name: 'only own addresses took part: the reply goes to the chosen sender',
      message: message({ from: { address: me.address, name: 'x' }, to: [alias] }),
      action: 'reply',
      expected: { from: { address: me.address, name: 'Me' }, to: [{ address: me.address, name: 'Me' }], cc: [] },
    },
    {
      name: 'conversation messages add their senders and To, without duplicates',
      message: message({ to: [me] }),
      action: 'reply',
      threads: [message({ id: 8, from: bob, to: [ann, me] })],
      expected: { to: [ann, bob] },
    },
    {
      name: 'Bcc-only message falls back to a conversation message sent from an own address',
      message: message({ to: [bob] }),
      action: 'reply',
      threads: [message({ id: 9, from: { address: alias.address, name: 'Al' }, to: [ann] })],
      expected: { from: { address: alias.address, name: 'Al' } },
    },
  ];
  it.each(cases)('$name', ({ message: input, action, threads, expected }) => {
    expect(getCurrentRecipientForInlineComposer(input, action, me, addresses, threads)).toMatchObject(expected);
  });
});

describe('values a reply opens with', () => {
  const source = message({ to: [me], attachments: [
    { id: 'a', filename: 'a.pdf', contentType: 'application/pdf', size: 3, disposition: 'attachment', content: 'AAA' },
    { id: 'b', filename: 'b.png', contentType: 'image/png', size: 3, disposition: 'inline', content: 'BBB' },
  ] });

  it.each([
    ['reply', { focus: false, attachments: [] }],
    ['replyAll', { focus: false, attachments: [] }],
    ['forward', { focus: true, to: [] }],
  ] as const)('%s', (action, expected) => {
    const values = getDefaultValuesForOpenComposer(action, source, me, addresses);
    expect(values).toMatchObject({ ...expected, subject: 'Hello', reference: { action, mailbox: 'inbox', id: 7 }, encryption: null, onlyA2a: false, isMobileInline: true });
    expect(values.blockquote).toContain('<blockquote');
    // Only a forward starts with a body of its own.
    expect('html' in values).toBe(action === 'forward');
    if (action === 'forward') {
      expect(values.html).toContain('Forwarded e-mail');
      expect(values.attachments).toEqual([{ ...source.attachments![0], cid: '', contentDisposition: 'attachment' }]);
    }
  });

  it('forces end-to-end for an end-to-end message, and keeps the sender of encrypted content', () => {
    expect(getDefaultValuesForOpenComposer('reply', message({ to: [me], encryptionType: 'a2a' }), me, addresses)).toMatchObject({ encryption: 'a2a', onlyA2a: true });
    const content = message({ to: [bob], from: cat, isEncryptedContent: true, encryptedKey: 'k' });
    expect(getDefaultValuesForOpenComposer('reply', content, me, addresses)).toMatchObject({ from: cat, to: [bob], key: 'k', isEncryptedContent: true });
  });
});

describe('inline action switch', () => {
  const received = message({ to: [me, bob], bcc: [cat] });
  it.each([
    ['reply', received, { to: [ann], cc: [cat] }],
    ['replyAll', received, { to: [ann], cc: [bob, cat] }],
    ['forward', received, { to: [], cc: [] }],
    ['reply', message({ from: me, to: [bob, alias], bcc: [cat, alias] }), { to: [bob], cc: [cat] }],
  ] as const)('%s', (action, input, expected) => {
    expect(getSwitchedRecipients(action, input, me.address, addresses)).toEqual(expected);
  });
});

describe('folded recipient line', () => {
  const many = [ann, bob, cat, { address: 'dan@x.org', name: '' }, { address: 'eve@x.org' }];
  it.each([
    [{ to: [ann] }, 'From: Me To: Ann', ''],
    [{ to: many, cc: [ann], bcc: [bob, cat] }, 'From: Me To: Ann, Bob, Cat', '+2 more (1 Cc, 2 Bcc)'],
    [{ to: [ann], bcc: [bob] }, 'From: Me To: Ann', ' (1 Bcc)'],
  ])('%#', (fields, text, badge) => {
    expect(getInlineRecipientSummary({ from: me, ...fields })).toEqual({ text, badge });
  });
});
