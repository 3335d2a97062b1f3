import { describe, expect, it } from 'vitest';
import { decryptAES256P } from '../../crypto/passwordMessage';
import type { OutgoingMessage } from '../../core/records';
import { buildPasswordMessageBody, buildPasswordMessageContent, passwordMessageDate } from './passwordMessage';

const body: OutgoingMessage = {
  from: { address: 'me@velmor.test', name: 'Me' },
  html: '<p>hello</p>',
  attachments: [],
  subject: 'Topic',
  captcha: 'token',
  reference: { action: 'reply', mailbox: 'm1', id: 4 },
  to: [{ address: 'out@x.org', name: 'out@x.org' }],
  cc: [],
  bcc: [{ address: 'b@x.org', name: 'B' }],
};
const EXPIRY = '2027-01-12T10:30:00+09:00';
const DATE = '2026-12-15T10:00:00+01:00';

describe('password message content', () => {
  it.each([
    {
      name: 'a reply',
      values: { captcha: 'token', reference: body.reference },
      message: body,
      keys: ['captcha', 'reference', 'from', 'to', 'cc', 'bcc', 'expiredAt', 'hint', 'html', 'date', 'subject', 'attachments'],
    },
    {
      name: 'a new message without subject',
      values: { captcha: '' },
      message: { ...body, reference: undefined, subject: undefined } as unknown as OutgoingMessage,
      keys: ['captcha', 'from', 'to', 'cc', 'bcc', 'expiredAt', 'hint', 'html', 'date', 'attachments'],
    },
  ])('keeps the key order for $name', ({ values, message, keys }) => {
    expect(Object.keys(buildPasswordMessageContent(values, message, { expiration: EXPIRY, hint: 'cat' }, DATE))).toEqual(keys);
  });

  it('passes the expiry and date through, holds the body as a one-text list and no attachment', () => {
    const content = buildPasswordMessageContent({ captcha: 'token' }, { ...body, html: '' }, { expiration: EXPIRY, hint: '' }, DATE);
    expect(content).toMatchObject({ expiredAt: EXPIRY, date: DATE, hint: '', html: [''], attachments: [], bcc: body.bcc });
  });

  it('sends the content beside its encryption under the password', async () => {
    const content = buildPasswordMessageContent({ captcha: 'token' }, body, { expiration: EXPIRY, hint: 'cat' }, DATE);
    const sent = await buildPasswordMessageBody(content, 'pässword');
    const { text, ...rest } = sent;
    expect(rest).toEqual(content);
    expect(await decryptAES256P(text, 'pässword')).toBe(JSON.stringify(content));
    expect((await buildPasswordMessageBody(content, 'pässword')).text).not.toBe(text);
  });
});

describe('password message date', () => {
  const now = new Date('2026-12-15T09:26:07.250Z');
  it.each([
    ['Asia/Tokyo', '2026-12-15T18:26:07+09:00'],
    ['America/New_York', '2026-12-15T04:26:07-05:00'],
    ['Asia/Kolkata', '2026-12-15T14:56:07+05:30'],
  ])('in %s it is the same moment written in that zone', (zone, expected) => {
    const date = passwordMessageDate(now, zone);
    expect(date).toBe(expected);
    expect(new Date(date).getTime()).toBe(Math.floor(now.getTime() / 1000) * 1000);
  });

  it('uses the device zone when the account has none', () => {
    const date = passwordMessageDate(now, null);
    expect(date).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d)$/);
    expect(new Date(date).getTime()).toBe(Math.floor(now.getTime() / 1000) * 1000);
  });
});
