import { describe, expect, it } from 'vitest';
import {
  getDaysPeriodText,
  getDomenFromAddress,
  getFirstCharacter,
  isExistVelmorHost,
  removeDomenFromAddress,
  trimStrings,
} from './text';

describe('address text', () => {
  it.each([
    ['alice@velmor.test', 'alice', 'velmor.test', true],
    ['alice', 'alice', '', false],
    ['a@b@velmor.test', 'a', 'velmor.test', true],
    ['bob@mail.velmor.test', 'bob', 'mail.velmor.test', true],
    ['bob@example.org', 'bob', 'example.org', false],
    ['carol@localhost', 'carol', '', false],
    ['"Dee" <dee@sub-x.example.co>', '"Dee" <dee', 'sub-x.example.co', false],
    ['', '', '', false],
  ])('%j', (address, local, domain, own) => {
    expect(removeDomenFromAddress(address)).toBe(local);
    expect(getDomenFromAddress(address)).toBe(domain);
    expect(isExistVelmorHost(address)).toBe(own);
  });
});

describe('getFirstCharacter', () => {
  it.each([
    ['Alice', 'A'],
    ['👩‍👩‍👧 family', '👩‍👩‍👧'],
    ['e\u0301clair', 'e\u0301'],
    ['🇫🇷', '🇫🇷'],
    ['', ''],
    [undefined, ''],
  ])('%j → %j', (text, first) => expect(getFirstCharacter(text)).toBe(first));
});

describe('trimStrings', () => {
  it('trims texts at any depth and leaves other values alone', () => {
    const date = new Date(0);
    const input = {
      username: '  alice ',
      password: ' secret  ',
      list: [' a ', 2, [' b']],
      nested: { deeper: { text: '\tc\n' } },
      flag: true,
      nothing: null,
      date,
    };
    expect(trimStrings(input)).toEqual({
      username: 'alice',
      password: 'secret',
      list: ['a', 2, ['b']],
      nested: { deeper: { text: 'c' } },
      flag: true,
      nothing: null,
      date,
    });
    expect(trimStrings(input).date).toBe(date);
    expect(input.username).toBe('  alice ');
  });
});

describe('getDaysPeriodText', () => {
  it.each([
    [1, '1 day'],
    [undefined, '1 day'],
    [0, '0 days'],
    [2, '2 days'],
    [-3, '-3 days'],
  ])('%j → %j', (n, text) => expect(getDaysPeriodText(n)).toBe(text));
});
