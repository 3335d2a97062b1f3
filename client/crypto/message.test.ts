// @vitest-environment node
import { afterEach, describe, expect, it, vi } from 'vitest';
import { decryptAES256CBC, encryptAES256CBC, encryptAES256CBCWithIv } from './aesText.ts';
import { decryptECIES, encryptECIES, encryptECIESWith, encryptSecretECIES } from './ecies.ts';
import { descryptMessage, generateSecretKey } from './message.ts';
import { encryptSeedPhrase } from './phraseKey.ts';
import { toUncompressedPublicKey } from './publicKeys.ts';
import { generateWallet } from './wallet.ts';

const SENDER = { phrase: 'legal winner thank year wave sausage worth useful legal winner thank yellow', password: 'sender pass' };
const ANN = { phrase: 'abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about', password: 'Ann’s пароль' };
const BOB = {
  phrase: 'void come effort suffer camp survey warrior heavy shoot primary clutch crush open amazing screen patrol group space point ten exist slush involve unfold',
  password: 'b'.repeat(120),
};
const BODY = '<p>Quarterly figures: <b>up 12%</b> — Grüße 🌍</p>';

async function account({ phrase, password }: { phrase: string; password: string }) {
  return { password, encryptedSeedPhrase: await encryptSeedPhrase(phrase, password), wallet: await generateWallet(phrase) };
}

/** The send side: one message key, the encrypted body and one wrapped key per reader. */
async function send(body: string, senderPublicKey: string, recipientKeys: string[]) {
  const messageKey = generateSecretKey();
  return {
    messageKey,
    text: await encryptAES256CBC(body, messageKey),
    senderSecret: await encryptSecretECIES(messageKey, senderPublicKey),
    secrets: await Promise.all(recipientKeys.map((key) => encryptECIES(messageKey, toUncompressedPublicKey(key)))),
  };
}

afterEach(() => vi.restoreAllMocks());

describe('end-to-end message', () => {
  it('makes 32-hex-digit message keys from fresh randomness', () => {
    const keys = new Set(Array.from({ length: 50 }, generateSecretKey));
    expect(keys.size).toBe(50);
    for (const key of keys) expect(key).toMatch(/^[0-9a-f]{32}$/);
  });

  it('gives sender and two recipients different secrets that all open the body', async () => {
    const [sender, ann, bob] = await Promise.all([account(SENDER), account(ANN), account(BOB)]);
    const sent = await send(BODY, sender.wallet.publicKey, [ann.wallet.publicKey, bob.wallet.publicKey]);
    const secrets = [sent.senderSecret, ...sent.secrets];
    expect(new Set(secrets).size).toBe(3);

    const readers = [sender, ann, bob];
    for (const [i, reader] of readers.entries()) {
      expect(await decryptECIES(secrets[i], reader.wallet.privateKey)).toBe(sent.messageKey);
      expect(await descryptMessage(sent.text, reader.password, reader.encryptedSeedPhrase, secrets[i])).toBe(BODY);
    }
  });

  it('opens a body stored as a list of texts and an empty body', async () => {
    const ann = await account(ANN);
    const sent = await send(BODY, ann.wallet.publicKey, []);
    const parts = [sent.text.slice(0, 40), sent.text.slice(40)];
    expect(await descryptMessage(parts, ann.password, ann.encryptedSeedPhrase, sent.senderSecret)).toBe(BODY);
    const empty = await send('', ann.wallet.publicKey, []);
    expect(await decryptAES256CBC(empty.text, empty.messageKey)).toBe('');
    expect(await descryptMessage(empty.text, ann.password, ann.encryptedSeedPhrase, empty.senderSecret)).toBe('');
  });

  it('gives an empty body, and tells the console, on every failure', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const [ann, bob] = await Promise.all([account(ANN), account(BOB)]);
    const sent = await send(BODY, ann.wallet.publicKey, [bob.wallet.publicKey]);
    const tagAt = 2 * 81 + 3;
    const badTag = sent.senderSecret.slice(0, tagAt) + (sent.senderSecret[tagAt] === 'a' ? 'b' : 'a') + sent.senderSecret.slice(tagAt + 1);
    const cases: [string, string, string, string, string][] = [
      ['wrong password', sent.text, 'wrong', ann.encryptedSeedPhrase, sent.senderSecret],
      ['secret made for another key', sent.text, ann.password, ann.encryptedSeedPhrase, sent.secrets[0]],
      ['tag does not match', sent.text, ann.password, ann.encryptedSeedPhrase, badTag],
      ['truncated secret', sent.text, ann.password, ann.encryptedSeedPhrase, sent.senderSecret.slice(0, 150)],
      ['damaged body', sent.text.replace(':', ';'), ann.password, ann.encryptedSeedPhrase, sent.senderSecret],
      ['damaged phrase', sent.text, ann.password, ann.encryptedSeedPhrase.slice(0, -2), sent.senderSecret],
    ];
    for (const [name, text, password, phrase, secret] of cases) {
      expect(await descryptMessage(text, password, phrase, secret), name).toBe('');
    }
    expect(errors).toHaveBeenCalledTimes(cases.length);
    const logged = errors.mock.calls.flat().join(' ');
    expect(logged).not.toContain(ann.password);
    expect(logged).not.toContain(ANN.phrase.split(' ')[0]);
  });

  it('fails closed on every tampered part it can tell: wrapped key regions, ciphertext blocks, lengths', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const ann = await account(ANN);
    const other = await account(BOB);
    // Fixed keys and nonces: each case fails or passes the same way on every run.
    const messageKey = '00112233445566778899aabbccddeeff';
    const body = '<p>' + 'Quarterly figures, line by line. '.repeat(4) + '</p>';
    const text = await encryptAES256CBCWithIv(body, messageKey, new Uint8Array(16).fill(7));
    const annKey = toUncompressedPublicKey(ann.wallet.publicKey);
    const secret = await encryptECIESWith(messageKey, annKey, new Uint8Array(32).fill(3), new Uint8Array(16).fill(5));
    const foreign = await encryptECIESWith(messageKey, toUncompressedPublicKey(other.wallet.publicKey), new Uint8Array(32).fill(9), new Uint8Array(16).fill(5));

    const flipHex = (hex: string, at: number) => hex.slice(0, at) + (hex[at] === '0' ? '1' : '0') + hex.slice(at + 1);
    const [iv, ciphertext] = text.split(':');
    const wrapped = { ephemeral: 2, nonce: 2 * 65 + 2, tag: 2 * 81 + 2, sealed: 2 * 97 + 2 };
    const cases: [string, string, string][] = [
      ['ephemeral key swapped for another valid point', text, foreign.slice(0, 130) + secret.slice(130)],
      ['nonce byte flipped', text, flipHex(secret, wrapped.nonce)],
      ['tag byte flipped', text, flipHex(secret, wrapped.tag)],
      ['wrapped key byte flipped', text, flipHex(secret, wrapped.sealed)],
      ['wrapped key truncated', text, secret.slice(0, -2)],
      ['wrapped key extended', text, `${secret}00`],
      ['first ciphertext block byte flipped', `${iv}:${flipHex(ciphertext, 4)}`, secret],
      ['middle ciphertext block byte flipped', `${iv}:${flipHex(ciphertext, 64 + 4)}`, secret],
      ['ciphertext cut by a block', `${iv}:${ciphertext.slice(0, -32)}`, secret],
      ['ciphertext cut by a digit', `${iv}:${ciphertext.slice(0, -1)}`, secret],
      ['ciphertext extended by a block', `${iv}:${ciphertext}${'5a'.repeat(16)}`, secret],
    ];
    expect(await descryptMessage(text, ann.password, ann.encryptedSeedPhrase, secret)).toBe(body);
    for (const [name, tamperedText, tamperedSecret] of cases) {
      expect(await descryptMessage(tamperedText, ann.password, ann.encryptedSeedPhrase, tamperedSecret), name).toBe('');
    }
  });
});
