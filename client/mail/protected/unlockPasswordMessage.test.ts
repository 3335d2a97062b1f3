import { describe, expect, it } from 'vitest';
import { encryptAES256P } from '../../crypto/passwordMessage';
import { isExpired, openPasswordContent } from './unlockPasswordMessage';

describe('openPasswordContent', async () => {
  const content = await encryptAES256P(JSON.stringify({ html: '<p>secret</p>', attachments: [] }), 'pw');
  const notJson = await encryptAES256P('plain words', 'pw');
  // The content object carries its body as a list of one text.
  const listed = await encryptAES256P(JSON.stringify({ html: ['<p>one</p>', '<p>two</p>'], attachments: [] }), 'pw');
  const empty = await encryptAES256P('', 'pw');
  const noBody = await encryptAES256P(JSON.stringify({ subject: 'x' }), 'pw');
  it.each([
    ['the content is gone', () => Promise.reject(new Error('404')), 'pw', { status: 'expired' }],
    ['the answer is empty', () => Promise.resolve(undefined), 'pw', { status: 'expired' }],
    ['the password is wrong', () => Promise.resolve({ content, hint: '' }), 'other', { status: 'wrong-password' }],
    ['the text is not the content object', () => Promise.resolve({ content: notJson, hint: '' }), 'pw', { status: 'wrong-password' }],
    ['the password fits', () => Promise.resolve({ content, hint: '' }), 'pw', { status: 'opened', html: '<p>secret</p>' }],
    ['the body is a list', () => Promise.resolve({ content: listed, hint: '' }), 'pw', { status: 'opened', html: '<p>one</p><p>two</p>' }],
    ['the text is empty', () => Promise.resolve({ content: empty, hint: '' }), 'pw', { status: 'wrong-password' }],
    ['the object has no body', () => Promise.resolve({ content: noBody, hint: '' }), 'pw', { status: 'wrong-password' }],
  ])('when %s', async (_case, fetchContent, password, result) => {
    expect(await openPasswordContent(fetchContent, password)).toEqual(result);
  });
});

describe('isExpired', () => {
  const now = Date.parse('2026-01-10T12:00:00Z');
  it.each([
    ['2026-01-10T11:59:00Z', 'Europe/Berlin', true],
    ['2026-01-10T12:01:00Z', 'Europe/Berlin', false],
    ['2026-01-10T11:59:00Z', '', false],
    [null, 'Europe/Berlin', false],
    ['not a date', 'Europe/Berlin', false],
  ])('%j in %j: %j', (expiredAt, timezone, expired) => {
    expect(isExpired(expiredAt, timezone, now)).toBe(expired);
  });
});
