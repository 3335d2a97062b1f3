// @vitest-environment node
// The shared vectors in testdata/crypto: the C++ library must pass the same files.
import { existsSync, readFileSync } from 'node:fs';
import { HDKey } from '@scure/bip32';
import { describe, expect, it } from 'vitest';
import { PHRASE_SALT } from '../core/config.ts';
import { decryptAES256CBC, encryptAES256CBCWithIv } from './aesText.ts';
import { decryptECIES, encryptECIESWith } from './ecies.ts';
import { fromHex, toHex } from './encoding.ts';
import { hashSHA256 } from './hash.ts';
import { deriveNode, masterNode, parsePath, publicKeyOf } from './hdKey.ts';
import { decryptAES256P, encryptAES256PWithIv } from './passwordMessage.ts';
import { getAliasDerivePath, isValidPhrase, phraseFromEntropy, phraseToSeed } from './phrase.ts';
import { decryptSeedPhrase, deriveKey, encryptSeedPhraseWithIv } from './phraseKey.ts';
import { toUncompressedPublicKey } from './publicKeys.ts';
import { signPersonalMessage, verifyPersonalMessage } from './signature.ts';
import type { Vectors } from './vectors/buildVectors.ts';
import { generateWallet } from './wallet.ts';

const dir = new URL('../../testdata/crypto/', import.meta.url);
const read = <T>(name: string): T => JSON.parse(readFileSync(new URL(name, dir), 'utf8')) as T;
const has = (name: string) => existsSync(new URL(name, dir));

describe('our vectors', () => {
  const v = read<Vectors>('vectors.json');

  it('use the built-in phrase salt', () => {
    expect(v.phraseSalt).toBe(PHRASE_SALT);
  });

  it('digests and phrase keys', async () => {
    for (const { text, digest } of v.sha256) expect(hashSHA256(text), text).toBe(digest);
    for (const { password, phraseKey } of v.deriveKey) expect(await deriveKey(password), password).toBe(phraseKey);
  });

  it('both AES text formats', async () => {
    for (const { keyString, iv, text, encrypted } of v.aesCbc) {
      expect(await encryptAES256CBCWithIv(text, keyString, fromHex(iv))).toBe(encrypted);
      expect(await decryptAES256CBC(encrypted, keyString)).toBe(text);
    }
    for (const { password, iv, text, encrypted } of v.aesPassword) {
      expect(await encryptAES256PWithIv(text, password, fromHex(iv)), password).toBe(encrypted);
      expect(await decryptAES256P(encrypted, password), password).toBe(text);
    }
  });

  it('encrypted seed phrases', async () => {
    for (const { password, iv, phrase, encryptedSeedPhrase } of v.phrases) {
      expect(await encryptSeedPhraseWithIv(phrase, password, fromHex(iv))).toBe(encryptedSeedPhrase);
      expect(await decryptSeedPhrase(encryptedSeedPhrase, password)).toBe(phrase);
    }
  });

  it('main and alias key pairs, validation and the alias index', async () => {
    for (const { phrase, index, privateKey, publicKey } of v.wallets) {
      expect(await generateWallet(phrase, index), `${index}`).toMatchObject({ privateKey, publicKey });
    }
    for (const { phrase, valid } of v.phraseValidation) expect(isValidPhrase(phrase), phrase).toBe(valid);
    for (const { millis, derivePath } of v.aliasIndex) expect(getAliasDerivePath(Number(millis))).toBe(derivePath);
  });

  it('account signatures', async () => {
    for (const { phrase, text, signature } of v.signatures) {
      const wallet = await generateWallet(phrase);
      expect(wallet.signMessage(text), text).toBe(signature);
      expect(verifyPersonalMessage(wallet.publicKey, text, signature)).toBe(true);
    }
  });

  it('ECIES and public key forms', async () => {
    for (const e of v.ecies) {
      const key = toUncompressedPublicKey(e.recipientPublicKey);
      expect(await encryptECIESWith(e.text, key, fromHex(e.ephemeralPrivateKey), fromHex(e.nonce))).toBe(e.secret);
      expect(await decryptECIES(e.secret, e.recipientPrivateKey)).toBe(e.text);
    }
    for (const { input, uncompressed } of v.publicKeyForms) {
      let actual: string | null = null;
      try {
        actual = toUncompressedPublicKey(input);
      } catch {
        // refused
      }
      expect(actual, input).toBe(uncompressed);
    }
  });
});

describe.skipIf(!has('bip39.json'))('published BIP-39 vectors', () => {
  it('phrases, seeds with the passphrase "TREZOR" and master keys', async () => {
    const cases = read<{ entropy: string; mnemonic: string; seed: string; xprv: string }[]>('bip39.json');
    expect(cases.length).toBeGreaterThan(0);
    for (const { entropy, mnemonic, seed, xprv } of cases) {
      expect(phraseFromEntropy(fromHex(entropy))).toBe(mnemonic);
      expect(isValidPhrase(mnemonic)).toBe(true);
      const computed = await phraseToSeed(mnemonic, 'TREZOR');
      expect(toHex(computed)).toBe(seed);
      const master = masterNode(computed);
      const expected = HDKey.fromExtendedKey(xprv);
      expect(toHex(master.privateKey)).toBe(toHex(expected.privateKey as Uint8Array));
      expect(toHex(master.chainCode)).toBe(toHex(expected.chainCode as Uint8Array));
    }
  });
});

describe.skipIf(!has('bip32.json'))('published BIP-32 vectors', () => {
  it('private keys, chain codes and public keys along each chain', () => {
    const vectors = read<{ seed: string; chains: { path: string; xpub: string; xprv: string }[] }[]>('bip32.json');
    expect(vectors.length).toBeGreaterThan(0);
    for (const { seed, chains } of vectors) {
      for (const { path, xpub, xprv } of chains) {
        const node = deriveNode(fromHex(seed), parsePath(path.replaceAll('H', "'")));
        const expected = HDKey.fromExtendedKey(xprv);
        expect(toHex(node.privateKey), path).toBe(toHex(expected.privateKey as Uint8Array));
        expect(toHex(node.chainCode), path).toBe(toHex(expected.chainCode as Uint8Array));
        expect(toHex(publicKeyOf(node.privateKey, true)), path).toBe(toHex(HDKey.fromExtendedKey(xpub).publicKey as Uint8Array));
      }
    }
  });
});

describe.skipIf(!has('eip191.json'))('published EIP-191 signatures', () => {
  it('signs and verifies', () => {
    const cases = read<{ privateKey: string; message: string; signature: string }[]>('eip191.json');
    expect(cases.length).toBeGreaterThan(0);
    for (const { privateKey, message, signature } of cases) {
      const key = fromHex(privateKey.replace(/^0x/, ''));
      expect(signPersonalMessage(key, message)).toBe(signature.toLowerCase());
      expect(verifyPersonalMessage(`0x${toHex(publicKeyOf(key, true))}`, message, signature)).toBe(true);
    }
  });
});

