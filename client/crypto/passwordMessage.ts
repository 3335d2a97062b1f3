// Password-protected messages: the password-key flavour of the AES text format (encryptAES256P /
// decryptAES256P) and the token of the link to the encrypted content.
import { decryptText, encryptText, encryptTextWithIv } from './aesText.ts';
import { fromBase64, fromUtf8, utf8, type Bytes } from './encoding.ts';

/**
 * The password padded with spaces to 32 characters (UTF-16 code units, as string lengths count in the
 * browser), in UTF-8. Never shortened: a non-ASCII password gives a key longer than 32 bytes, which the
 * generalised key schedule handles.
 */
export function passwordKey(password: string): Bytes {
  return utf8(password.padEnd(32, ' '));
}

export async function encryptAES256PWithIv(text: string, password: string, iv: Bytes): Promise<string> {
  return encryptTextWithIv(passwordKey(password), text, iv);
}

export async function encryptAES256P(text: string, password: string): Promise<string> {
  return encryptText(passwordKey(password), text);
}

/** Raises an error on malformed input or a wrong password. */
export async function decryptAES256P(data: string, password: string): Promise<string> {
  return decryptText(passwordKey(password), data);
}

/** What the link to the encrypted-content page carries. */
export interface ContentLink {
  key: string;
  from: string;
  to: string;
}

/**
 * Reads the link token: base64 of a UTF-8 JSON object {key, from, to}; anything after its last "}"
 * is dropped. Returns null when the token cannot be read.
 */
export function decipherKey(token: string | undefined | null): ContentLink | null {
  if (!token) return null;
  try {
    let base64 = token;
    try {
      base64 = decodeURIComponent(token);
    } catch {
      // not percent-encoded
    }
    const json = fromUtf8(fromBase64(base64));
    const parsed: unknown = JSON.parse(json.slice(0, json.lastIndexOf('}') + 1));
    if (typeof parsed !== 'object' || parsed === null) return null;
    const { key, from, to } = parsed as Record<string, unknown>;
    if (typeof key !== 'string' || typeof from !== 'string' || typeof to !== 'string') return null;
    return { key, from, to };
  } catch {
    return null;
  }
}
