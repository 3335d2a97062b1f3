// BIP-39 seed phrases (English list, empty passphrase) and the alias child index.
import { sha256 } from '@noble/hashes/sha2.js';
import { entropyToMnemonic } from '@scure/bip39';
import { wordlist } from '@scure/bip39/wordlists/english.js';
import { randomBytes, utf8, type Bytes } from './encoding.ts';

const WORD_INDEX = new Map(wordlist.map((word, index) => [word, index]));

/** The English word list, in order. */
export const PHRASE_WORDS: readonly string[] = wordlist;

/** A phrase for the given 16 to 32 bytes of entropy. */
export function phraseFromEntropy(entropy: Uint8Array): string {
  return entropyToMnemonic(entropy, wordlist);
}

/** A new 12-word phrase from 128 bits of fresh entropy. */
export function generatePhrase(): string {
  return phraseFromEntropy(randomBytes(16));
}

/**
 * Whether an entered phrase is a valid BIP-39 English phrase: trimmed, NFKD-normalised, split on
 * single spaces (a doubled space makes an empty, unknown word), a multiple of 3 known words whose
 * 16 to 32 bytes of entropy match their checksum bits.
 */
export function isValidPhrase(phrase: string): boolean {
  const words = phrase.trim().normalize('NFKD').split(' ');
  if (words.length % 3 !== 0) return false;
  const indices: number[] = [];
  for (const word of words) {
    const index = WORD_INDEX.get(word);
    if (index === undefined) return false;
    indices.push(index);
  }
  const totalBits = 11 * indices.length;
  const checksumBits = totalBits / 33;
  const entropyBytes = (totalBits - checksumBits) / 8;
  if (entropyBytes < 16 || entropyBytes > 32 || entropyBytes % 4 !== 0) return false;

  const bit = (n: number) => (indices[Math.floor(n / 11)] >> (10 - (n % 11))) & 1;
  const entropy = new Uint8Array(entropyBytes);
  for (let n = 0; n < 8 * entropyBytes; n++) entropy[n >> 3] |= bit(n) << (7 - (n & 7));
  const digest = sha256(entropy);
  for (let n = 0; n < checksumBits; n++) {
    if (bit(8 * entropyBytes + n) !== ((digest[n >> 3] >> (7 - (n & 7))) & 1)) return false;
  }
  return true;
}

/** The words in lower case joined by single spaces: the form the seed is computed from. */
export function canonicalPhrase(phrase: string): string {
  return phrase.normalize('NFKD').toLowerCase().trim().split(/\s+/).join(' ');
}

/**
 * BIP-39 seed: PBKDF2-HMAC-SHA512 over the NFKD phrase, salt "mnemonic" + passphrase (always empty for
 * accounts), 2048 iterations, 64 bytes.
 */
export async function phraseToSeed(phrase: string, passphrase = ''): Promise<Bytes> {
  const material = await crypto.subtle.importKey('raw', utf8(phrase.normalize('NFKD')), 'PBKDF2', false, [
    'deriveBits',
  ]);
  const bits = await crypto.subtle.deriveBits(
    { name: 'PBKDF2', hash: 'SHA-512', salt: utf8(`mnemonic${passphrase}`.normalize('NFKD')), iterations: 2048 },
    material,
    512,
  );
  return new Uint8Array(bits);
}

/**
 * The child index of a new alias or short address, taken from the clock: the millisecond time in
 * decimal without its first digit, the next nine digits read as a number (always below 2^31).
 */
export function getAliasDerivePath(now: number = Date.now()): number {
  return Number(String(Math.trunc(now)).slice(1, 10));
}
