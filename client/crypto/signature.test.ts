// @vitest-environment node
import { SigningKey, Wallet, hashMessage } from 'ethers';
import { describe, expect, it } from 'vitest';
import { fromHex, toHex } from './encoding.ts';
import { personalMessageDigest, signPersonalMessage, verifyPersonalMessage } from './signature.ts';

const PRIVATE_KEY = fromHex('4c0883a69102937d6231471b5dbb6204fe5129617082792ae468d01a3f362318');
const wallet = new Wallet(`0x${toHex(PRIVATE_KEY)}`);
const PUBLIC_KEY = SigningKey.computePublicKey(wallet.signingKey.publicKey, true);

const TEXTS = ['', 'alice', '0x02' + 'ab'.repeat(32), 'Grüße, 世界 🌍', 'x'.repeat(1000)];

describe('account signature', () => {
  it('is the EIP-191 personal-message signature, "0x" r s v', async () => {
    for (const text of TEXTS) {
      expect(toHex(personalMessageDigest(text))).toBe(hashMessage(text).slice(2));
      const signature = signPersonalMessage(PRIVATE_KEY, text);
      expect(signature).toMatch(/^0x[0-9a-f]{128}(1b|1c)$/);
      expect(signature).toBe(await wallet.signMessage(text));
    }
  });

  it('keeps s in the lower half of the order', () => {
    const halfOrder = 0x7fffffffffffffffffffffffffffffff5d576e7357a4501ddfe92f46681b20a0n;
    for (let i = 0; i < 50; i++) {
      const s = BigInt(`0x${signPersonalMessage(PRIVATE_KEY, `message ${i}`).slice(66, 130)}`);
      expect(s <= halfOrder).toBe(true);
    }
  });

  it('verifies against the public key in any accepted form', () => {
    const signature = signPersonalMessage(PRIVATE_KEY, 'alice');
    for (const key of [PUBLIC_KEY, wallet.signingKey.publicKey, `0x${wallet.signingKey.publicKey.slice(4)}`]) {
      expect(verifyPersonalMessage(key, 'alice', signature)).toBe(true);
    }
  });

  it('rejects a signature that does not belong to the text and key', () => {
    const signature = signPersonalMessage(PRIVATE_KEY, 'alice');
    const other = SigningKey.computePublicKey(Wallet.createRandom().signingKey.publicKey, true);
    const flippedV = signature.slice(0, -2) + (signature.endsWith('1b') ? '1c' : '1b');
    const cases: [string, string, string, string][] = [
      ['other text', PUBLIC_KEY, 'bob', signature],
      ['other key', other, 'alice', signature],
      ['flipped v', PUBLIC_KEY, 'alice', flippedV],
      ['v of 0', PUBLIC_KEY, 'alice', `${signature.slice(0, -2)}00`],
      ['truncated', PUBLIC_KEY, 'alice', signature.slice(0, -4)],
      ['no prefix', PUBLIC_KEY, 'alice', signature.slice(2)],
      ['not hex', PUBLIC_KEY, 'alice', `0x${'zz'.repeat(65)}`],
      ['r of zero', PUBLIC_KEY, 'alice', `0x${'0'.repeat(64)}${signature.slice(66)}`],
      ['invalid key', '0x1234', 'alice', signature],
    ];
    for (const [name, key, text, candidate] of cases) {
      expect(verifyPersonalMessage(key, text, candidate), name).toBe(false);
    }
  });
});
