// @vitest-environment node
import { createDecipheriv, createHash, pbkdf2Sync } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { PHRASE_SALT } from '../core/config.ts';
import { fromHex } from './encoding.ts';
import { hashSHA256 } from './hash.ts';
import { decryptSeedPhrase, deriveKey, encryptSeedPhrase } from './phraseKey.ts';

const PHRASE = 'abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about';
const PASSWORDS = ['', 'password', 'Pässwörd 🔐', 'p'.repeat(700)];

describe('password digest and phrase key', () => {
  it('uses a 29-character salt of the bcrypt form', () => {
    expect(PHRASE_SALT).toMatch(/^\$2a\$10\$[./A-Za-z0-9]{22}$/);
  });

  it('gives 64 hex digits for a password of any length', async () => {
    for (const password of PASSWORDS) {
      expect(hashSHA256(password)).toBe(createHash('sha256').update(password, 'utf8').digest('hex'));
      const expected = pbkdf2Sync(Buffer.from(password, 'utf8'), Buffer.from(PHRASE_SALT, 'utf8'), 1000, 32, 'sha256');
      expect(await deriveKey(password)).toBe(expected.toString('hex'));
    }
  });
});

describe('encrypted seed phrase', () => {
  it('is AES-256-CBC of the trimmed phrase under the first 32 hex digits of the phrase key, taken as ASCII', async () => {
    const phraseKey = (await deriveKey('password')) as string;
    const encrypted = await encryptSeedPhrase(`  ${PHRASE}\n`, 'password');
    const [iv, ciphertext] = encrypted.split(':');
    const decipher = createDecipheriv('aes-256-cbc', Buffer.from(phraseKey.slice(0, 32), 'ascii'), fromHex(iv));
    expect(Buffer.concat([decipher.update(fromHex(ciphertext)), decipher.final()]).toString()).toBe(PHRASE);
  });

  it('differs on every encryption, and each decrypts', async () => {
    const [a, b] = [await encryptSeedPhrase(PHRASE, 'password'), await encryptSeedPhrase(PHRASE, 'password')];
    expect(a).not.toBe(b);
    expect(await decryptSeedPhrase(a, 'password')).toBe(PHRASE);
    expect(await decryptSeedPhrase(b, 'password')).toBe(PHRASE);
    await expect(decryptSeedPhrase(a, 'Password')).rejects.toThrow();
  });
});
