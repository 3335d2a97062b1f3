// Runs in the browser: times the client's open and send chains of an end-to-end message, each step
// of the open chain on its own, then the chains as the client calls them. Nothing is cached.
import { decryptAES256CBC, encryptAES256CBC } from '../../client/crypto/aesText.ts';
import { decryptECIES, encryptECIES, encryptSecretECIES } from '../../client/crypto/ecies.ts';
import { deriveNode, parsePath } from '../../client/crypto/hdKey.ts';
import { descryptMessage, generateSecretKey } from '../../client/crypto/message.ts';
import { phraseToSeed } from '../../client/crypto/phrase.ts';
import { deriveKey, encryptSeedPhrase } from '../../client/crypto/phraseKey.ts';
import { toUncompressedPublicKey } from '../../client/crypto/publicKeys.ts';
import { generateWallet } from '../../client/crypto/wallet.ts';
import { BENCH_INPUT, benchBody } from './input.ts';

async function median(runs: number, run: () => Promise<unknown>): Promise<number> {
  for (let i = 0; i < Math.max(3, runs / 10); i++) await run();
  const samples: number[] = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    await run();
    samples.push(performance.now() - start);
  }
  samples.sort((a, b) => a - b);
  return Math.round(samples[Math.floor(samples.length / 2)] * 1000) / 1000;
}

async function runBench(runs: number, bodyBytes: number) {
  const { phrase, password, recipientPhrases } = BENCH_INPUT;
  const body = benchBody(bodyBytes);

  // A received message, as the reader finds it.
  const reader = await generateWallet(phrase);
  const encryptedSeedPhrase = await encryptSeedPhrase(phrase, password);
  const messageKey = generateSecretKey();
  const text = await encryptAES256CBC(body, messageKey);
  const secret = await encryptSecretECIES(messageKey, reader.publicKey);
  if ((await descryptMessage(text, password, encryptedSeedPhrase, secret)) !== body) throw new Error('open chain failed');
  const recipients = await Promise.all(recipientPhrases.map(async (p) => (await generateWallet(p)).publicKey));
  const seed = await phraseToSeed(phrase);
  const path = parsePath("m/44'/60'/0'/0/0/0");

  const steps: [string, () => Promise<unknown>][] = [
    ['phraseKey', () => deriveKey(password)],
    ['phraseDecryption', async () => decryptAES256CBC(encryptedSeedPhrase, (await deriveKey(password)) as string)],
    ['seed', () => phraseToSeed(phrase)],
    ['derivation', async () => deriveNode(seed, path)],
    ['eciesUnwrap', () => decryptECIES(secret, reader.privateKey)],
    ['bodyDecryption', () => decryptAES256CBC(text, messageKey)],
    ['openChain', () => descryptMessage(text, password, encryptedSeedPhrase, secret)],
    [
      'sendChain',
      async () => {
        const key = generateSecretKey();
        await encryptAES256CBC(body, key);
        await encryptSecretECIES(key, reader.publicKey);
        for (const recipient of recipients) await encryptECIES(key, toUncompressedPublicKey(recipient));
      },
    ],
  ];
  const medians: Record<string, number> = {};
  for (const [name, run] of steps) medians[`${name}Ms`] = await median(runs, run);
  return { implementation: 'browser', userAgent: navigator.userAgent, runs, bodyBytes: new TextEncoder().encode(body).length, ...medians };
}

declare global {
  interface Window {
    runBench: typeof runBench;
  }
}
window.runBench = runBench;
