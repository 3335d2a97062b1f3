// The account signature: an EIP-191 personal-message signature over secp256k1.
import { keccak_256 } from '@noble/hashes/sha3.js';
import * as secp from 'tiny-secp256k1';
import { concat, fromHex, toHex, utf8, type Bytes } from './encoding.ts';
import { parsePublicKey } from './publicKeys.ts';

/** Keccak-256 of "\x19Ethereum Signed Message:\n" + byte length + the message's UTF-8 bytes. */
export function personalMessageDigest(text: string): Bytes {
  const message = utf8(text);
  return keccak_256(concat(utf8(`\x19Ethereum Signed Message:\n${message.length}`), message));
}

/** "0x" + r + s + v (27 or 28): 132 characters. RFC 6979 nonce, low s. */
export function signPersonalMessage(privateKey: Uint8Array, text: string): string {
  const { signature, recoveryId } = secp.signRecoverable(personalMessageDigest(text), privateKey);
  return `0x${toHex(signature)}${(27 + recoveryId).toString(16)}`;
}

const SIGNATURE_FORM = /^0x([0-9a-fA-F]{128})(1[bcBC])$/;

/** Whether the signature over the text was made by the key pair of the public key (any accepted form). */
export function verifyPersonalMessage(publicKey: string, text: string, signature: string): boolean {
  const match = SIGNATURE_FORM.exec(signature);
  if (!match) return false;
  let expected: Bytes;
  try {
    expected = parsePublicKey(publicKey);
  } catch {
    return false;
  }
  const rs = fromHex(match[1]);
  const recoveryId = parseInt(match[2], 16) === 27 ? 0 : 1;
  try {
    const recovered = secp.recover(personalMessageDigest(text), rs, recoveryId, false);
    return recovered !== null && toHex(recovered) === toHex(expected);
  } catch {
    return false;
  }
}
