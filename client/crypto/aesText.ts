// The "IV hex:ciphertext hex" text format of AES-CBC with PKCS#7 over UTF-8 text, and the key-string
// flavour of it (encryptAES256CBC / decryptAES256CBC).
import { cbcDecrypt, cbcEncrypt } from './aesGeneralised.ts';
import { fromHex, fromUtf8, randomBytes, toHex, utf8, type Bytes } from './encoding.ts';

const STANDARD_KEY_LENGTHS = new Set([16, 24, 32]);

async function encryptBytes(key: Bytes, iv: Bytes, plaintext: Bytes): Promise<Bytes> {
  if (!STANDARD_KEY_LENGTHS.has(key.length)) return cbcEncrypt(key, iv, plaintext);
  const cryptoKey = await crypto.subtle.importKey('raw', key, 'AES-CBC', false, ['encrypt']);
  return new Uint8Array(await crypto.subtle.encrypt({ name: 'AES-CBC', iv }, cryptoKey, plaintext));
}

async function decryptBytes(key: Bytes, iv: Bytes, ciphertext: Bytes): Promise<Bytes> {
  if (!STANDARD_KEY_LENGTHS.has(key.length)) return cbcDecrypt(key, iv, ciphertext);
  if (ciphertext.length === 0 || ciphertext.length % 16 !== 0) throw new Error('Ciphertext is not whole AES blocks');
  const cryptoKey = await crypto.subtle.importKey('raw', key, 'AES-CBC', false, ['decrypt']);
  try {
    return new Uint8Array(await crypto.subtle.decrypt({ name: 'AES-CBC', iv }, cryptoKey, ciphertext));
  } catch {
    throw new Error('Bad padding: wrong key or damaged data');
  }
}

/** Encrypts with the given IV; the public helpers draw a fresh one. */
export async function encryptTextWithIv(key: Bytes, text: string, iv: Bytes): Promise<string> {
  if (iv.length !== 16) throw new Error('AES-CBC needs a 16-byte IV');
  return `${toHex(iv)}:${toHex(await encryptBytes(key, iv, utf8(text)))}`;
}

export async function encryptText(key: Bytes, text: string): Promise<string> {
  return encryptTextWithIv(key, text, randomBytes(16));
}

export async function decryptText(key: Bytes, data: string): Promise<string> {
  const [ivHex, ciphertextHex, ...rest] = data.trim().split(':');
  if (rest.length > 0 || ivHex.length !== 32 || !ciphertextHex || ciphertextHex.length % 32 !== 0) {
    throw new Error('Encrypted text is not in the "iv:ciphertext" hex form');
  }
  return fromUtf8(await decryptBytes(key, fromHex(ivHex), fromHex(ciphertextHex)));
}

/** The key of a key string: the UTF-8 bytes of its first 32 characters (32 bytes for hex keys). */
export function keyStringKey(keyString: string): Bytes {
  if (keyString.length === 0) throw new Error('Key string is empty');
  return utf8(keyString.slice(0, 32));
}

export async function encryptAES256CBCWithIv(text: string, keyString: string, iv: Bytes): Promise<string> {
  return encryptTextWithIv(keyStringKey(keyString), text, iv);
}

export async function encryptAES256CBC(text: string, keyString: string): Promise<string> {
  return encryptText(keyStringKey(keyString), text);
}

/** Raises an error on malformed input, a wrong key (bad padding) or plaintext that is not UTF-8. */
export async function decryptAES256CBC(data: string, keyString: string): Promise<string> {
  return decryptText(keyStringKey(keyString), data);
}
