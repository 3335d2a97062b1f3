// @vitest-environment node
import { createDecipheriv } from 'node:crypto';
import CryptoJS from 'crypto-js';
import { describe, expect, it } from 'vitest';
import { decryptAES256CBC, encryptAES256CBC, encryptAES256CBCWithIv } from './aesText.ts';
import { fromHex } from './encoding.ts';
import { decryptAES256P, encryptAES256P, passwordKey } from './passwordMessage.ts';

const PHRASE_KEY = 'b5f1c3a8d2e4f6071829a3b4c5d6e7f8091a2b3c4d5e6f708192a3b4c5d6e7f8';
const MESSAGE_KEY = '0123456789abcdef0123456789abcdef';
const HTML = '<p>Привет, 世界 🌍 — "quoted" &amp; more</p>';

function opensslDecrypt(key: Uint8Array, data: string): string {
  const [iv, ciphertext] = data.split(':');
  const decipher = createDecipheriv('aes-256-cbc', key, fromHex(iv));
  return Buffer.concat([decipher.update(fromHex(ciphertext)), decipher.final()]).toString('utf8');
}

describe('key-string format', () => {
  it('is AES-256-CBC under the first 32 characters of the key, as "iv:ciphertext" hex', async () => {
    for (const keyString of [PHRASE_KEY, MESSAGE_KEY]) {
      const encrypted = await encryptAES256CBC(HTML, keyString);
      expect(encrypted).toMatch(/^[0-9a-f]{32}:(?:[0-9a-f]{32})+$/);
      expect(opensslDecrypt(new TextEncoder().encode(keyString.slice(0, 32)), encrypted)).toBe(HTML);
      expect(await decryptAES256CBC(encrypted, keyString)).toBe(HTML);
    }
  });

  it('ignores the key string past 32 characters', async () => {
    const encrypted = await encryptAES256CBC(HTML, PHRASE_KEY);
    expect(await decryptAES256CBC(encrypted, `${PHRASE_KEY.slice(0, 32)}${'0'.repeat(32)}`)).toBe(HTML);
  });

  it('draws a fresh IV for every encryption', async () => {
    const [a, b] = await Promise.all([encryptAES256CBC(HTML, MESSAGE_KEY), encryptAES256CBC(HTML, MESSAGE_KEY)]);
    expect(a).not.toBe(b);
    expect(await decryptAES256CBC(a, MESSAGE_KEY)).toBe(await decryptAES256CBC(b, MESSAGE_KEY));
  });

  it('encrypts the empty text to one block', async () => {
    const encrypted = await encryptAES256CBC('', MESSAGE_KEY);
    expect(encrypted.split(':')[1]).toHaveLength(32);
    expect(await decryptAES256CBC(encrypted, MESSAGE_KEY)).toBe('');
  });

  it('raises an error for a wrong key, damaged data and non-UTF-8 plaintext', async () => {
    const iv = fromHex('00'.repeat(16));
    const good = await encryptAES256CBCWithIv(HTML, MESSAGE_KEY, iv);
    const [ivHex, ct] = good.split(':');
    // a valid encryption of bytes that are not UTF-8 (0xff), made with a peer
    const notUtf8 = `${ivHex}:${CryptoJS.AES.encrypt(CryptoJS.enc.Hex.parse('ff'), CryptoJS.enc.Utf8.parse(MESSAGE_KEY), {
      iv: CryptoJS.enc.Hex.parse(ivHex),
    }).ciphertext.toString()}`;
    const cases: [string, string, string, RegExp][] = [
      ['wrong key', good, 'fedcba9876543210fedcba9876543210', /padding|UTF-8/],
      ['no colon', good.replace(':', ''), MESSAGE_KEY, /form/],
      ['damaged hex', `${ivHex}:${ct.slice(0, -1)}z`, MESSAGE_KEY, /hex/],
      ['partial block', `${ivHex}:${ct.slice(0, -2)}`, MESSAGE_KEY, /form/],
      ['short IV', `${ivHex.slice(2)}:${ct}`, MESSAGE_KEY, /form/],
      ['empty ciphertext', `${ivHex}:`, MESSAGE_KEY, /form/],
      ['flipped last block', `${ivHex}:${ct.slice(0, -32)}${'0'.repeat(32)}`, MESSAGE_KEY, /padding|UTF-8/],
      ['not UTF-8', notUtf8, MESSAGE_KEY, /UTF-8/],
      ['empty key', good, '', /empty/],
    ];
    for (const [name, data, key, error] of cases) {
      await expect(decryptAES256CBC(data, key), name).rejects.toThrow(error);
    }
  });
});

describe('password-key format', () => {
  function cryptoJsEncrypt(text: string, password: string, ivHex: string): string {
    const key = CryptoJS.enc.Utf8.parse(password.padEnd(32, ' '));
    return CryptoJS.AES.encrypt(text, key, { iv: CryptoJS.enc.Hex.parse(ivHex) }).ciphertext.toString();
  }

  it.each([
    ['short ASCII', 'secret', 32],
    ['32 ASCII characters', 'p'.repeat(32), 32],
    ['40 ASCII characters', 'a 40-byte password for the long schedule', 40],
    ['short non-ASCII', 'пароль', 38],
    ['33 bytes', 'é'.padEnd(32, 'a'), 33],
    ['astral character', '🔑 key', 34],
    ['100 mixed-script characters', 'Пароль密码كلمةΚωδικός'.repeat(5), 200],
  ])('pads the password to 32 characters, never shortens it, and reads what the peer wrote: %s', async (_, password, keyLength) => {
    expect(passwordKey(password)).toHaveLength(keyLength);
    const encrypted = await encryptAES256P(HTML, password);
    const [iv, ciphertext] = encrypted.split(':');
    expect(ciphertext).toBe(cryptoJsEncrypt(HTML, password, iv));
    expect(await decryptAES256P(encrypted, password)).toBe(HTML);
    expect(await decryptAES256P(`${iv}:${cryptoJsEncrypt(`${HTML}!`, password, iv)}`, password)).toBe(`${HTML}!`);
  });

  it('refuses a wrong password rather than returning garbage', async () => {
    for (const password of ['secret', 'пароль', 'Пароль密码كلمةΚωδικός'.repeat(5)]) {
      const encrypted = await encryptAES256P(HTML, password);
      await expect(decryptAES256P(encrypted, `${password}x`)).rejects.toThrow();
      await expect(decryptAES256P(encrypted, password.slice(1))).rejects.toThrow();
    }
  });
});
