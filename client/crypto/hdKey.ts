// BIP-32 private derivation. Only what the account keys need: a master key from a seed and child
// steps along a path. Public keys are computed only for the non-hardened steps that hash them.
import { hmac } from '@noble/hashes/hmac.js';
import { sha512 } from '@noble/hashes/sha2.js';
import * as secp from 'tiny-secp256k1';
import { concat, utf8, type Bytes } from './encoding.ts';

export const HARDENED = 0x80000000;

export interface HdNode {
  privateKey: Bytes;
  chainCode: Bytes;
}

function split(digest: Uint8Array): HdNode {
  const privateKey = digest.slice(0, 32);
  if (!secp.isPrivate(privateKey)) throw new Error('Derived key is out of range');
  return { privateKey, chainCode: digest.slice(32) };
}

export function masterNode(seed: Uint8Array): HdNode {
  return split(hmac(sha512, utf8('Bitcoin seed'), seed));
}

export function childNode(parent: HdNode, index: number): HdNode {
  if (!Number.isInteger(index) || index < 0 || index > 0xffffffff) throw new Error('Invalid child index');
  const serializedIndex = new Uint8Array(4);
  new DataView(serializedIndex.buffer).setUint32(0, index);
  const keyPart =
    index >= HARDENED ? concat(new Uint8Array(1), parent.privateKey) : publicKeyOf(parent.privateKey, true);
  const { privateKey: tweak, chainCode } = split(hmac(sha512, parent.chainCode, concat(keyPart, serializedIndex)));
  const privateKey = secp.privateAdd(parent.privateKey, tweak);
  if (!privateKey) throw new Error('Derived key is zero');
  return { privateKey: Uint8Array.from(privateKey), chainCode };
}

/** Steps of a path such as "m/44'/60'/0'/0/0" as child indices. */
export function parsePath(path: string): number[] {
  const [root, ...steps] = path.split('/');
  if (root !== 'm') throw new Error('A path starts at "m"');
  return steps.map((step) => {
    const hardened = step.endsWith("'");
    const digits = hardened ? step.slice(0, -1) : step;
    if (!/^\d+$/.test(digits) || Number(digits) >= HARDENED) throw new Error('Invalid path step');
    return Number(digits) + (hardened ? HARDENED : 0);
  });
}

export function deriveNode(seed: Uint8Array, indices: readonly number[]): HdNode {
  return indices.reduce(childNode, masterNode(seed));
}

export function publicKeyOf(privateKey: Uint8Array, compressed: boolean): Bytes {
  const point = secp.pointFromScalar(privateKey, compressed);
  if (!point) throw new Error('Invalid private key');
  return Uint8Array.from(point);
}
