// Public keys as the service exchanges them, and the lookup of recipients' keys.
import * as secp from 'tiny-secp256k1';
import { fromHex, toHex, type Bytes } from './encoding.ts';

/**
 * The uncompressed point (65 bytes) of a "0x"-prefixed SEC1 key: compressed (33 bytes), uncompressed
 * (65 bytes) or bare X ‖ Y (64 bytes). Raises an error for any other length or a point off the curve.
 */
export function parsePublicKey(publicKey: string): Bytes {
  if (!publicKey.startsWith('0x')) throw new Error('Public key must be "0x"-prefixed hex');
  let bytes: Uint8Array = fromHex(publicKey.slice(2));
  if (bytes.length === 64) bytes = Uint8Array.of(4, ...bytes);
  const validPrefix = bytes.length === 33 ? bytes[0] === 2 || bytes[0] === 3 : bytes.length === 65 && bytes[0] === 4;
  if (!validPrefix || !secp.isPoint(bytes)) throw new Error('Public key is not a point of secp256k1');
  return Uint8Array.from(secp.pointCompress(bytes, false));
}

/** "0x04…" with 130 hex digits: the form that ECIES takes. */
export function toUncompressedPublicKey(publicKey: string): string {
  return `0x${toHex(parsePublicKey(publicKey))}`;
}

/** "0x02…"/"0x03…" with 66 hex digits: the form the service stores. */
export function toCompressedPublicKey(publicKey: string): string {
  return `0x${toHex(secp.pointCompress(parsePublicKey(publicKey), true))}`;
}

function isPublicKey(value: unknown): value is string {
  try {
    return typeof value === 'string' && parsePublicKey(value).length === 65;
  } catch {
    return false;
  }
}

export interface Recipient {
  address: string;
  name?: string;
}

export type PublicKeyLookup = (address: string) => Promise<string>;

export type RecipientsWithKeys<T extends Recipient> =
  | { success: true; to: (T & { publicKey: string })[]; cc: (T & { publicKey: string })[]; bcc: (T & { publicKey: string })[] }
  | { success: false; to: T[]; cc: T[]; bcc: T[] };

/**
 * Looks up the public key of every recipient at once. On any failed lookup (or an answer that is no
 * usable key) the result lists the failing recipients; otherwise every recipient with its key, each
 * in its own field.
 */
export async function getPublicKeysFromFields<T extends Recipient>(
  to: readonly T[],
  cc: readonly T[],
  bcc: readonly T[],
  lookup: PublicKeyLookup,
): Promise<RecipientsWithKeys<T>> {
  const addresses = [...new Set([...to, ...cc, ...bcc].map((recipient) => recipient.address))];
  const settled = await Promise.allSettled(addresses.map((address) => lookup(address)));
  const keys = new Map<string, string>();
  const failed = new Set<string>();
  settled.forEach((result, i) => {
    if (result.status === 'fulfilled' && isPublicKey(result.value)) {
      keys.set(addresses[i], result.value);
    } else {
      failed.add(addresses[i]);
    }
  });
  if (failed.size > 0) {
    const failing = (list: readonly T[]) => list.filter((recipient) => failed.has(recipient.address));
    return { success: false, to: failing(to), cc: failing(cc), bcc: failing(bcc) };
  }
  const withKeys = (list: readonly T[]) =>
    list.map((recipient) => ({ ...recipient, publicKey: keys.get(recipient.address) as string }));
  return { success: true, to: withKeys(to), cc: withKeys(cc), bcc: withKeys(bcc) };
}
