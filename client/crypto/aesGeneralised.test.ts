// @vitest-environment node
import { createCipheriv } from 'node:crypto';
import CryptoJS from 'crypto-js';
import { describe, expect, it } from 'vitest';
import { cbcDecrypt, cbcEncrypt } from './aesGeneralised.ts';
import { fromHex, toHex, utf8 } from './encoding.ts';

const IV = fromHex('000102030405060708090a0b0c0d0e0f');
const TEXT = utf8('{"subject":"Quarterly figures","html":["<p>Привет, 世界 — see attached</p>"]}');

/** A key of the given length with bytes that differ from word to word. */
function keyOfLength(length: number): Uint8Array {
  return Uint8Array.from({ length }, (_, i) => (i * 37 + 11) & 0xff);
}

function wordArray(bytes: Uint8Array): CryptoJS.lib.WordArray {
  return CryptoJS.enc.Hex.parse(toHex(bytes));
}

function cryptoJsEncrypt(key: Uint8Array, iv: Uint8Array, text: Uint8Array): string {
  return CryptoJS.AES.encrypt(wordArray(text), wordArray(key), { iv: wordArray(iv) }).ciphertext.toString();
}

describe('generalised AES-CBC', () => {
  it('is standard AES for 16, 24 and 32-byte keys', () => {
    for (const [length, name] of [
      [16, 'aes-128-cbc'],
      [24, 'aes-192-cbc'],
      [32, 'aes-256-cbc'],
    ] as const) {
      const key = keyOfLength(length);
      const cipher = createCipheriv(name, key, IV);
      const expected = Buffer.concat([cipher.update(TEXT), cipher.final()]).toString('hex');
      expect(toHex(cbcEncrypt(key, IV, TEXT)), name).toBe(expected);
    }
  });

  it('writes what the other clients write for every key length from 16 to 400 bytes', () => {
    for (let length = 16; length <= 400; length++) {
      const key = keyOfLength(length);
      expect(toHex(cbcEncrypt(key, IV, TEXT)), `${length}-byte key`).toBe(cryptoJsEncrypt(key, IV, TEXT));
    }
  });

  it('inverts its own encryption for every key length, where the reference decryption does not', () => {
    const referenceFailures: number[] = [];
    for (let length = 1; length <= 400; length++) {
      const key = keyOfLength(length);
      const encrypted = cbcEncrypt(key, IV, TEXT);
      expect(cbcDecrypt(key, IV, encrypted), `${length}-byte key`).toEqual(TEXT);

      let reference = '';
      try {
        const params = CryptoJS.lib.CipherParams.create({ ciphertext: wordArray(encrypted) });
        reference = CryptoJS.AES.decrypt(params, wordArray(key), { iv: wordArray(IV) }).toString();
      } catch {
        // the reference may throw on the padding it unwraps
      }
      if (reference !== toHex(TEXT)) referenceFailures.push(length);
    }
    // The reference's own decryption is wrong at least for 33 to 35 bytes; ours is right everywhere.
    expect(referenceFailures).toEqual(expect.arrayContaining([33, 34, 35]));
  });

  it('pads with PKCS#7 and rejects what it cannot unpad', () => {
    const key = keyOfLength(40);
    for (const length of [0, 1, 15, 16, 17, 32]) {
      const plain = new Uint8Array(length).fill(7);
      const encrypted = cbcEncrypt(key, IV, plain);
      expect(encrypted.length).toBe(16 * (Math.floor(length / 16) + 1));
      expect(cbcDecrypt(key, IV, encrypted)).toEqual(plain);
    }
    const encrypted = cbcEncrypt(key, IV, TEXT);
    expect(() => cbcDecrypt(keyOfLength(41), IV, encrypted)).toThrow(/padding/);
    expect(() => cbcDecrypt(key, IV, encrypted.subarray(0, 20))).toThrow(/blocks/);
    expect(() => cbcDecrypt(key, IV, new Uint8Array(0))).toThrow(/blocks/);
    expect(() => cbcEncrypt(new Uint8Array(0), IV, TEXT)).toThrow(/empty/);
  });
});
