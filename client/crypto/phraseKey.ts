// The phrase key and the encrypted seed phrase stored by the service.
import { PHRASE_SALT } from '../core/config.ts';
import { decryptAES256CBC, encryptAES256CBC, encryptAES256CBCWithIv } from './aesText.ts';
import { toHex, utf8, type Bytes } from './encoding.ts';

export async function deriveKeyWithSalt(password: string, salt: string): Promise<string> {
  const material = await crypto.subtle.importKey('raw', utf8(password), 'PBKDF2', false, ['deriveBits']);
  const bits = await crypto.subtle.deriveBits(
    { name: 'PBKDF2', hash: 'SHA-256', salt: utf8(salt), iterations: 1000 },
    material,
    256,
  );
  return toHex(new Uint8Array(bits));
}

/**
 * PBKDF2-HMAC-SHA256 of the password under the phrase salt, 1000 iterations, as 64 hex digits.
 * Resolves to undefined only if the platform fails; callers then stop silently.
 */
export async function deriveKey(password: string): Promise<string | undefined> {
  try {
    return await deriveKeyWithSalt(password, PHRASE_SALT);
  } catch {
    return undefined;
  }
}

async function requirePhraseKey(password: string): Promise<string> {
  const key = await deriveKey(password);
  if (!key) throw new Error('Could not derive the phrase key');
  return key;
}

/** The phrase as the service stores it (`encryptedSeedPhrase`), under a fresh IV. */
export async function encryptSeedPhrase(phrase: string, password: string): Promise<string> {
  return encryptAES256CBC(phrase.trim(), await requirePhraseKey(password));
}

export async function encryptSeedPhraseWithIv(phrase: string, password: string, iv: Bytes): Promise<string> {
  return encryptAES256CBCWithIv(phrase.trim(), await requirePhraseKey(password), iv);
}

/** Raises an error when the password is wrong or the data damaged. */
export async function decryptSeedPhrase(encryptedSeedPhrase: string, password: string): Promise<string> {
  return decryptAES256CBC(encryptedSeedPhrase, await requirePhraseKey(password));
}
