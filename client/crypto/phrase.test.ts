// @vitest-environment node
import { mnemonicToSeedSync, validateMnemonic } from '@scure/bip39';
import { wordlist } from '@scure/bip39/wordlists/english.js';
import { describe, expect, it } from 'vitest';
import { toHex } from './encoding.ts';
import { generatePhrase, getAliasDerivePath, isValidPhrase, phraseFromEntropy, phraseToSeed } from './phrase.ts';

const VALID_12 = 'abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about';

describe('phrase validation', () => {
  it.each([
    ['12 words', VALID_12, true],
    ['24 words', phraseFromEntropy(new Uint8Array(32).fill(0x7f)), true],
    ['surrounding spaces are trimmed', `  ${VALID_12} `, true],
    ['full-width letters become ASCII under NFKD', VALID_12.replace('about', 'ａｂｏｕｔ'), true],
    ['bad checksum', VALID_12.replace('about', 'abandon'), false],
    ['11 words', VALID_12.split(' ').slice(1).join(' '), false],
    ['13 words', `${VALID_12} about`, false],
    ['25 words', `${phraseFromEntropy(new Uint8Array(32))} abandon`, false],
    ['9 words: too little entropy', phraseFromEntropy(new Uint8Array(16)).split(' ').slice(0, 9).join(' '), false],
    ['27 words: too much entropy', Array(27).fill('abandon').join(' '), false],
    ['doubled inner space', VALID_12.replace(' ', '  '), false],
    ['tab between words', VALID_12.replace(' ', '\t'), false],
    ['capitals', VALID_12.toUpperCase(), false],
    ['unknown word', VALID_12.replace('about', 'aboutt'), false],
    ['empty', '', false],
  ])('%s', (_, phrase, valid) => {
    expect(isValidPhrase(phrase)).toBe(valid);
  });

  it('agrees with an independent implementation on every length and on corrupted phrases', () => {
    for (let length = 16; length <= 32; length += 4) {
      for (let trial = 0; trial < 20; trial++) {
        const words = phraseFromEntropy(crypto.getRandomValues(new Uint8Array(length))).split(' ');
        expect(isValidPhrase(words.join(' '))).toBe(true);
        words[trial % words.length] = wordlist[(trial * 97) % 2048];
        const corrupted = words.join(' ');
        expect(isValidPhrase(corrupted), corrupted).toBe(validateMnemonic(corrupted, wordlist));
      }
    }
  });

  it('generates 12-word phrases from fresh entropy', () => {
    const phrases = new Set(Array.from({ length: 20 }, generatePhrase));
    expect(phrases.size).toBe(20);
    for (const phrase of phrases) {
      expect(phrase.split(' ')).toHaveLength(12);
      expect(isValidPhrase(phrase)).toBe(true);
    }
  });
});

describe('seed', () => {
  it('is the BIP-39 seed with the empty passphrase', async () => {
    for (const phrase of [VALID_12, generatePhrase()]) {
      expect(toHex(await phraseToSeed(phrase))).toBe(toHex(mnemonicToSeedSync(phrase)));
    }
  });
});

describe('alias child index', () => {
  it.each([
    [1718035200123, 718035200],
    [1700000012345, 700000012],
    [1000000000000, 0],
    [1012345678901, 12345678],
    [9999999999999, 999999999],
  ])('takes digits 2 to 10 of %i', (millis, index) => {
    expect(getAliasDerivePath(millis)).toBe(index);
  });

  it('reads the clock by default and stays a non-hardened index', () => {
    const before = getAliasDerivePath(Date.now());
    const index = getAliasDerivePath();
    expect(index).toBeGreaterThanOrEqual(before);
    expect(index).toBeLessThan(2 ** 31);
  });
});
