import { sha256 } from '@noble/hashes/sha2.js';
import { toHex, utf8 } from './encoding.ts';

/** SHA-256 of the UTF-8 text as 64 lowercase hex digits: the only form of the password the service sees. */
export function hashSHA256(text: string): string {
  return toHex(sha256(utf8(text)));
}
