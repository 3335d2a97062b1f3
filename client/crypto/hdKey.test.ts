// @vitest-environment node
import { HDKey } from '@scure/bip32';
import { describe, expect, it } from 'vitest';
import { fromHex, toHex } from './encoding.ts';
import { deriveNode, HARDENED, parsePath } from './hdKey.ts';

describe('BIP-32 private derivation', () => {
  it('matches an independent implementation along mixed paths', () => {
    const paths = ["m/44'/60'/0'/0/0/0", "m/44'/60'/0'/0/0/999999999", "m/0'", 'm/0/2147483647', "m/2147483647'/1/2'/3"];
    const seeds = [
      // retains leading zeros of the private key (BIP-32 test vector 3)
      fromHex(
        '4b381541583be4423346c643850da4b320e46a87ae3d2a4e6da11eba819cd4acba45d239319ac14f863b8d5ab5a0d0c64d2e8a1e7d1457df2e5a3c51c73235be',
      ),
      ...Array.from({ length: 8 }, (_, i) => crypto.getRandomValues(new Uint8Array(16 + 6 * i))),
    ];
    for (const seed of seeds) {
      for (const path of paths) {
        const expected = HDKey.fromMasterSeed(seed).derive(path);
        const node = deriveNode(seed, parsePath(path));
        expect(toHex(node.privateKey), path).toBe(toHex(expected.privateKey as Uint8Array));
        expect(toHex(node.chainCode), path).toBe(toHex(expected.chainCode as Uint8Array));
      }
    }
  });

  it.each([
    ["m/44'/60'/0'", [44 + HARDENED, 60 + HARDENED, HARDENED]],
    ['m', []],
    ['m/0/1/2', [0, 1, 2]],
  ])('reads the path %s', (path, steps) => {
    expect(parsePath(path)).toEqual(steps);
  });

  it.each(['', 'n/0', 'm/', 'm/-1', "m/2147483648'", 'm/1x', 'm/0/ 1'])('refuses the path %j', (path) => {
    expect(() => parsePath(path)).toThrow();
  });
});
