// @vitest-environment node
import { HDNodeWallet, verifyMessage } from 'ethers';
import { describe, expect, it } from 'vitest';
import { phraseFromEntropy } from './phrase.ts';
import { encryptSeedPhrase } from './phraseKey.ts';
import { generateWallet, getWallet } from './wallet.ts';

const PHRASE = 'legal winner thank year wave sausage worth useful legal winner thank yellow';

describe('generateWallet', () => {
  it('derives m/44\'/60\'/0\'/0/0 and then the index, as an independent HD wallet does', async () => {
    const phrases = [PHRASE, phraseFromEntropy(crypto.getRandomValues(new Uint8Array(32)))];
    for (const phrase of phrases) {
      for (const index of [0, 1, 718035200, 999999999, 2 ** 31 - 1]) {
        const expected = HDNodeWallet.fromPhrase(phrase, undefined, `m/44'/60'/0'/0/0/${index}`);
        const wallet = await generateWallet(phrase, index);
        expect(wallet.privateKey).toBe(expected.privateKey);
        expect(wallet.publicKey).toBe(expected.publicKey);
        expect(wallet.publicKey).toMatch(/^0x0[23][0-9a-f]{64}$/);
      }
    }
  });

  it('defaults to the main key pair at index 0', async () => {
    expect((await generateWallet(PHRASE)).publicKey).toBe((await generateWallet(PHRASE, 0)).publicKey);
  });

  it('computes the seed from the canonical phrase', async () => {
    const main = await generateWallet(PHRASE);
    const typed = await generateWallet(`  ${PHRASE.toUpperCase().replaceAll(' ', '   ')}\n`);
    expect(typed.publicKey).toBe(main.publicKey);
  });

  it('signs as EIP-191 personal messages', async () => {
    const wallet = await generateWallet(PHRASE);
    const signature = wallet.signMessage(wallet.publicKey);
    const expected = HDNodeWallet.fromPhrase(PHRASE, undefined, "m/44'/60'/0'/0/0/0");
    expect(signature).toBe(await expected.signMessage(wallet.publicKey));
    expect(verifyMessage(wallet.publicKey, signature)).toBe(expected.address);
  });

  it.each([
    ['bad checksum', PHRASE.replace('yellow', 'year')],
    ['11 words', PHRASE.split(' ').slice(1).join(' ')],
    ['unknown word', PHRASE.replace('legal', 'illegal')],
    ['empty', ''],
  ])('raises an error for an invalid phrase: %s', async (_, phrase) => {
    await expect(generateWallet(phrase)).rejects.toThrow(/Invalid seed phrase/);
  });

  it.each([-1, 1.5, 2 ** 31])('raises an error for the index %d', async (index) => {
    await expect(generateWallet(PHRASE, index)).rejects.toThrow(/index/);
  });
});

describe('getWallet', () => {
  it('unlocks the main key pair with the right password and fails with any other', async () => {
    const password = 'Pässwörd 🔐';
    const encrypted = await encryptSeedPhrase(PHRASE, password);
    const unlocked = await getWallet(password, encrypted);
    expect(unlocked.success && unlocked.wallet.publicKey).toBe((await generateWallet(PHRASE)).publicKey);

    for (const [name, attempt, data] of [
      ['wrong password', 'Passwörd 🔐', encrypted],
      ['empty password', '', encrypted],
      ['damaged data', password, encrypted.replace(':', '')],
      ['truncated data', password, encrypted.slice(0, -32)],
    ]) {
      const result = await getWallet(attempt, data);
      expect(result.success, name).toBe(false);
      expect(!result.success && result.error, name).toBeTruthy();
    }
  });

  it('fails when the stored phrase decrypts to something that is not a phrase', async () => {
    const encrypted = await encryptSeedPhrase('not a seed phrase', 'password');
    expect(await getWallet('password', encrypted)).toEqual({ success: false, error: 'Invalid seed phrase' });
  });
});
