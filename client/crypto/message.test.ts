// @vitest-environment node
import { afterEach, describe, expect, it, vi } from 'vitest';
import { decryptAES256CBC, encryptAES256CBC } from './aesText.ts';
import { decryptECIES, encryptECIES, encryptSecretECIES } from './ecies.ts';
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
});
