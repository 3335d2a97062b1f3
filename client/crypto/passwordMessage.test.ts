// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { toBase64, utf8 } from './encoding.ts';
import { decipherKey } from './passwordMessage.ts';

const LINK = { key: '5f0c2a7e-9b1d-4d1e-8f3a-2b6c7d8e9f01', from: 'ann@velmor.test', to: 'Zoë <zoe@example.org>' };
const token = (json: string) => toBase64(utf8(json));

describe('decipherKey', () => {
  it.each([
    ['a plain token', token(JSON.stringify(LINK))],
    ['extra characters after the object', token(`${JSON.stringify(LINK)}\u0000\u0000garbage`)],
    ['a percent-encoded token', encodeURIComponent(token(JSON.stringify(LINK)))],
  ])('reads %s', (_, value) => {
    expect(decipherKey(value)).toEqual(LINK);
  });

  it.each([
    ['missing', undefined],
    ['empty', ''],
    ['not base64', '%%%not-base64%%%'],
    ['not JSON', token('hello')],
    ['not an object', token('"text"}')],
    ['missing field', token(JSON.stringify({ key: 'k', from: 'a@b' }))],
    ['field of the wrong type', token(JSON.stringify({ ...LINK, key: 7 }))],
  ])('gives null for a token that is %s', (_, value) => {
    expect(decipherKey(value)).toBeNull();
  });
});
