// @vitest-environment node
import { secp256k1 } from '@noble/curves/secp256k1.js';
import { describe, expect, it } from 'vitest';
import { toHex } from './encoding.ts';
import { getPublicKeysFromFields, toCompressedPublicKey, toUncompressedPublicKey, type Recipient } from './publicKeys.ts';

const point = secp256k1.getPublicKey(secp256k1.utils.randomSecretKey(), false);
const UNCOMPRESSED = `0x${toHex(point)}`;
const COMPRESSED = `0x${toHex(secp256k1.Point.fromBytes(point).toBytes(true))}`;

describe('public key forms', () => {
  it.each([
    ['compressed', COMPRESSED],
    ['uncompressed', UNCOMPRESSED],
    ['bare X ‖ Y', `0x${UNCOMPRESSED.slice(4)}`],
    ['upper-case digits', `0x${COMPRESSED.slice(2).toUpperCase()}`],
  ])('accepts the %s form', (_, key) => {
    expect(toUncompressedPublicKey(key)).toBe(UNCOMPRESSED);
    expect(toCompressedPublicKey(key)).toBe(COMPRESSED);
  });

  it.each([
    ['no "0x"', COMPRESSED.slice(2)],
    ['32 bytes', COMPRESSED.slice(0, -2)],
    ['34 bytes', `${COMPRESSED}00`],
    ['66 bytes', `${UNCOMPRESSED}00`],
    ['x not on the curve', `0x02${'0'.repeat(63)}5`],
    ['y not on the curve', `${UNCOMPRESSED.slice(0, -1)}${UNCOMPRESSED.endsWith('0') ? '1' : '0'}`],
    ['x beyond the field', `0x02${'f'.repeat(64)}`],
    ['unknown prefix', `0x05${COMPRESSED.slice(4)}`],
    ['hybrid form', `0x06${UNCOMPRESSED.slice(4)}`],
    ['odd digits', `0x${COMPRESSED.slice(3)}`],
    ['empty', '0x'],
  ])('refuses %s', (_, key) => {
    expect(() => toUncompressedPublicKey(key)).toThrow();
  });
});

describe('getPublicKeysFromFields', () => {
  const to: Recipient[] = [{ address: 'ann@velmor.test', name: 'Ann' }, { address: 'bob@velmor.test' }];
  const cc: Recipient[] = [{ address: 'cat@velmor.test', name: 'Cat' }];
  const bcc: Recipient[] = [{ address: 'bob@velmor.test', name: 'Bob' }];

  it('looks every address up at once and extends each entry with its key', async () => {
    const looked: string[] = [];
    let pending = 0;
    let concurrent = 0;
    const lookup = async (address: string) => {
      looked.push(address);
      pending++;
      concurrent = Math.max(concurrent, pending);
      await new Promise((resolve) => setTimeout(resolve, 5));
      pending--;
      return address.startsWith('bob') ? UNCOMPRESSED : COMPRESSED;
    };
    const result = await getPublicKeysFromFields(to, cc, bcc, lookup);
    expect(concurrent).toBe(3);
    expect(looked.sort()).toEqual(['ann@velmor.test', 'bob@velmor.test', 'cat@velmor.test']);
    expect(result).toEqual({
      success: true,
      to: [
        { address: 'ann@velmor.test', name: 'Ann', publicKey: COMPRESSED },
        { address: 'bob@velmor.test', publicKey: UNCOMPRESSED },
      ],
      cc: [{ address: 'cat@velmor.test', name: 'Cat', publicKey: COMPRESSED }],
      bcc: [{ address: 'bob@velmor.test', name: 'Bob', publicKey: UNCOMPRESSED }],
    });
  });

  it('reports the failing entries in their fields when any lookup fails or answers no usable key', async () => {
    const lookup = async (address: string) => {
      if (address.startsWith('bob')) throw new Error('404');
      return address.startsWith('cat') ? '0x1234' : COMPRESSED;
    };
    expect(await getPublicKeysFromFields(to, cc, bcc, lookup)).toEqual({
      success: false,
      to: [{ address: 'bob@velmor.test' }],
      cc: [{ address: 'cat@velmor.test', name: 'Cat' }],
      bcc: [{ address: 'bob@velmor.test', name: 'Bob' }],
    });
  });

  it('succeeds with empty fields and no lookup', async () => {
    expect(await getPublicKeysFromFields([], [], [], () => Promise.reject(new Error('unused')))).toEqual({
      success: true,
      to: [],
      cc: [],
      bcc: [],
    });
  });
});
