// ECIES over secp256k1 for wrapping message keys. Layout of a wrapped key (`secret`), as hex:
//   ephemeral public key (65, uncompressed) ‖ GCM nonce (16) ‖ GCM tag (16) ‖ ciphertext
// Key: HKDF-SHA256 over ephemeral public key ‖ shared point (both uncompressed), no salt, empty info.
import * as secp from 'tiny-secp256k1';
import { concat, from0xHex, fromHex, fromUtf8, randomBytes, toHex, utf8, type Bytes } from './encoding.ts';
import { parsePublicKey } from './publicKeys.ts';

const EPHEMERAL_LENGTH = 65;
const NONCE_LENGTH = 16;
const TAG_LENGTH = 16;
const HEADER_LENGTH = EPHEMERAL_LENGTH + NONCE_LENGTH + TAG_LENGTH;

async function symmetricKey(ephemeralPublicKey: Bytes, sharedPoint: Bytes, usage: KeyUsage): Promise<CryptoKey> {
  const material = await crypto.subtle.importKey('raw', concat(ephemeralPublicKey, sharedPoint), 'HKDF', false, [
    'deriveKey',
  ]);
  return crypto.subtle.deriveKey(
    { name: 'HKDF', hash: 'SHA-256', salt: new Uint8Array(32), info: new Uint8Array(0) },
    material,
    { name: 'AES-GCM', length: 256 },
    false,
    [usage],
  );
}

function sharedPoint(publicKey: Uint8Array, privateKey: Uint8Array): Bytes {
  const point = secp.pointMultiply(publicKey, privateKey, false);
  if (!point) throw new Error('Shared point is at infinity');
  return Uint8Array.from(point);
}

function requireUncompressed(publicKey: string): Bytes {
  const bytes = from0xHex(publicKey);
  if (bytes.length !== 65 || bytes[0] !== 4) throw new Error('ECIES needs an uncompressed public key');
  if (!secp.isPoint(bytes)) throw new Error('Public key is not a point of secp256k1');
  return bytes;
}

async function wrap(text: string, recipient: Bytes, ephemeralPrivateKey: Bytes, nonce: Bytes): Promise<string> {
  if (!secp.isPrivate(ephemeralPrivateKey)) throw new Error('Invalid ephemeral key');
  if (nonce.length !== NONCE_LENGTH) throw new Error('ECIES needs a 16-byte nonce');
  const ephemeralPublicKey = Uint8Array.from(secp.pointFromScalar(ephemeralPrivateKey, false) as Uint8Array);
  const key = await symmetricKey(ephemeralPublicKey, sharedPoint(recipient, ephemeralPrivateKey), 'encrypt');
  const sealed = new Uint8Array(await crypto.subtle.encrypt({ name: 'AES-GCM', iv: nonce }, key, utf8(text)));
  const ciphertext = sealed.subarray(0, sealed.length - TAG_LENGTH);
  const tag = sealed.subarray(sealed.length - TAG_LENGTH);
  return toHex(concat(ephemeralPublicKey, nonce, tag, ciphertext));
}

/** Wraps with the given ephemeral secret and nonce; the public helpers draw fresh ones. */
export async function encryptECIESWith(
  text: string,
  publicKey: string,
  ephemeralPrivateKey: Bytes,
  nonce: Bytes,
): Promise<string> {
  return wrap(text, requireUncompressed(publicKey), ephemeralPrivateKey, nonce);
}

function ephemeralSecret(): Bytes {
  for (;;) {
    const candidate = randomBytes(32);
    if (secp.isPrivate(candidate)) return candidate;
  }
}

/** Wraps the text for an uncompressed public key ("0x04…", 130 hex digits). */
export async function encryptECIES(text: string, publicKey: string): Promise<string> {
  return wrap(text, requireUncompressed(publicKey), ephemeralSecret(), randomBytes(NONCE_LENGTH));
}

/** Wraps the text for a public key in any accepted SEC1 form. */
export async function encryptSecretECIES(text: string, publicKey: string): Promise<string> {
  return wrap(text, parsePublicKey(publicKey), ephemeralSecret(), randomBytes(NONCE_LENGTH));
}

/**
 * Unwraps with the private key ("0x" + 64 hex digits). Raises an error on damaged or truncated data,
 * a tag that does not match (including a secret made for another key) and text that is not UTF-8.
 */
export async function decryptECIES(secret: string, privateKey: string): Promise<string> {
  const data = fromHex(secret.trim());
  if (data.length < HEADER_LENGTH) throw new Error('Wrapped key is truncated');
  const secretKey = from0xHex(privateKey);
  if (!secp.isPrivate(secretKey)) throw new Error('Invalid private key');
  const ephemeralPublicKey = data.slice(0, EPHEMERAL_LENGTH);
  if (ephemeralPublicKey[0] !== 4 || !secp.isPoint(ephemeralPublicKey)) throw new Error('Invalid ephemeral key');
  const nonce = data.slice(EPHEMERAL_LENGTH, EPHEMERAL_LENGTH + NONCE_LENGTH);
  const tag = data.subarray(EPHEMERAL_LENGTH + NONCE_LENGTH, HEADER_LENGTH);
  const ciphertext = data.subarray(HEADER_LENGTH);
  const key = await symmetricKey(ephemeralPublicKey, sharedPoint(ephemeralPublicKey, secretKey), 'decrypt');
  let plain: ArrayBuffer;
  try {
    plain = await crypto.subtle.decrypt({ name: 'AES-GCM', iv: nonce }, key, concat(ciphertext, tag));
  } catch {
    throw new Error('Wrapped key does not authenticate: wrong key or damaged data');
  }
  return fromUtf8(new Uint8Array(plain));
}
