// @vitest-environment node
import { decrypt as peerDecrypt, encrypt as peerEncrypt, PrivateKey } from 'eciesjs';
import { describe, expect, it } from 'vitest';
import { decryptECIES, encryptECIES, encryptECIESWith, encryptSecretECIES } from './ecies.ts';
import { fromHex, toHex } from './encoding.ts';
import { toCompressedPublicKey } from './publicKeys.ts';

// The peer's default configuration is this layout: uncompressed ephemeral key, HKDF-SHA256 over
// ephemeral ‖ shared point (both uncompressed), AES-256-GCM with a 16-byte nonce, tag before ciphertext.
const recipient = new PrivateKey();
const PRIVATE_KEY = `0x${recipient.toHex()}`;
const PUBLIC_KEY = `0x${recipient.publicKey.toHex(false)}`;
const MESSAGE_KEY = '8f3c2a1b9d4e5f60718293a4b5c6d7e8';

describe('ECIES', () => {
  it('wraps a message key in 129 bytes that the peer unwraps', async () => {
    const secret = await encryptECIES(MESSAGE_KEY, PUBLIC_KEY);
    expect(secret).toMatch(/^04[0-9a-f]{256}$/);
    expect(new TextDecoder().decode(peerDecrypt(recipient.secret, fromHex(secret)))).toBe(MESSAGE_KEY);
    expect(await decryptECIES(secret, PRIVATE_KEY)).toBe(MESSAGE_KEY);
  });

  it('unwraps what the peer wraps', async () => {
    for (const text of [MESSAGE_KEY, '', 'Grüße 🌍']) {
      const secret = toHex(peerEncrypt(recipient.publicKey.toBytes(false), new TextEncoder().encode(text)));
      expect(await decryptECIES(secret, PRIVATE_KEY)).toBe(text);
      expect(await decryptECIES(secret, PRIVATE_KEY.slice(2))).toBe(text);
    }
  });

  it('lays out ephemeral key, nonce, tag and ciphertext', async () => {
    const ephemeral = fromHex('11'.repeat(32));
    const nonce = fromHex('22'.repeat(16));
    const secret = await encryptECIESWith(MESSAGE_KEY, PUBLIC_KEY, ephemeral, nonce);
    expect(secret.slice(0, 130)).toBe(new PrivateKey(ephemeral).publicKey.toHex(false));
    expect(secret.slice(130, 162)).toBe('22'.repeat(16));
    expect(secret).toHaveLength(2 * (65 + 16 + 16 + 32));
    // deterministic given the random inputs, fresh otherwise
    expect(await encryptECIESWith(MESSAGE_KEY, PUBLIC_KEY, ephemeral, nonce)).toBe(secret);
    expect(await encryptECIES(MESSAGE_KEY, PUBLIC_KEY)).not.toBe(await encryptECIES(MESSAGE_KEY, PUBLIC_KEY));
  });

  it('takes only the uncompressed key; the secret helper converts any accepted form first', async () => {
    const compressed = toCompressedPublicKey(PUBLIC_KEY);
    await expect(encryptECIES(MESSAGE_KEY, compressed)).rejects.toThrow(/uncompressed/);
    for (const form of [compressed, PUBLIC_KEY, `0x${PUBLIC_KEY.slice(4)}`]) {
      expect(await decryptECIES(await encryptSecretECIES(MESSAGE_KEY, form), PRIVATE_KEY)).toBe(MESSAGE_KEY);
    }
    await expect(encryptSecretECIES(MESSAGE_KEY, `0x02${'0'.repeat(63)}5`)).rejects.toThrow(/point/);
    await expect(encryptSecretECIES(MESSAGE_KEY, compressed.slice(0, -2))).rejects.toThrow(/point/);
  });

  it('raises an error instead of returning a wrong plaintext', async () => {
    const secret = await encryptECIES(MESSAGE_KEY, PUBLIC_KEY);
    const flip = (at: number) => secret.slice(0, at) + (secret[at] === '0' ? '1' : '0') + secret.slice(at + 1);
    const otherKey = `0x${new PrivateKey().toHex()}`;
    const cases: [string, string, string, RegExp][] = [
      ['made for another key', secret, otherKey, /authenticate/],
      ['tag does not match', flip(2 * 81 + 5), PRIVATE_KEY, /authenticate/],
      ['ciphertext changed', flip(secret.length - 1), PRIVATE_KEY, /authenticate/],
      ['nonce changed', flip(2 * 65 + 1), PRIVATE_KEY, /authenticate/],
      ['ephemeral key off the curve', `04${'00'.repeat(64)}${secret.slice(130)}`, PRIVATE_KEY, /ephemeral/],
      ['compressed ephemeral key', `02${secret.slice(2)}`, PRIVATE_KEY, /ephemeral/],
      ['truncated below the header', secret.slice(0, 2 * 96), PRIVATE_KEY, /truncated/],
      ['truncated ciphertext', secret.slice(0, -2), PRIVATE_KEY, /authenticate/],
      ['damaged hex', `${secret.slice(0, -1)}g`, PRIVATE_KEY, /hex/],
      ['odd length', secret.slice(0, -1), PRIVATE_KEY, /hex/],
      ['empty', '', PRIVATE_KEY, /truncated/],
      ['invalid private key', secret, `0x${'00'.repeat(32)}`, /private key/],
    ];
    for (const [name, data, key, error] of cases) {
      await expect(decryptECIES(data, key), name).rejects.toThrow(error);
    }
  });
});
