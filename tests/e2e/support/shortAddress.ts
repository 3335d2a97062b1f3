// Short addresses for journeys: owned through the service's own checkout, their end moved in its database.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { expect } from 'vitest';
import { decryptSeedPhrase } from '../../../client/crypto/phraseKey';
import { generateWallet } from '../../../client/crypto/wallet';
import { api, type Account } from './account';
import type { Journey } from './journey';

/** A fresh four-character short name that starts with a letter. */
export function freshShortName(): string {
  return `s${Math.random().toString(36).slice(2, 5).padEnd(3, '0')}`;
}

/** Owns a short address through the service's own checkout, without the client. */
export async function buyShortAddress(journey: Journey, account: Account, username: string): Promise<void> {
  const phrase = await decryptSeedPhrase(account.encryptedSeedPhrase, account.password);
  const back = `${journey.server.url}/app/mailbox/inbox/`;
  const reserved = await api<{ url: string }>(journey.server.url, 'POST', '/products/short-aliases/reserve', {
    token: account.accessToken,
    body: {
      name: `Short ${username}`,
      username,
      publicKey: (await generateWallet(phrase, 77)).publicKey,
      derivePath: 77,
      priceId: 'short-address-1y',
      successUrl: back,
      cancelUrl: back,
    },
  });
  expect(reserved.status).toBe(200);
  const paid = await fetch(`${reserved.data.url}/pay`, { method: 'POST', redirect: 'manual' });
  expect(paid.status).toBe(303);
}

/** Moves a subscription's end to noon of the day `days` calendar days from today (local time). */
export function setSubscriptionEnd(journey: Journey, username: string, days: number): void {
  expect(username).toMatch(/^[a-z0-9]+$/);
  const now = new Date();
  const ended = Math.floor(new Date(now.getFullYear(), now.getMonth(), now.getDate() + days, 12).getTime() / 1000);
  execFileSync('sqlite3', [
    '-cmd',
    '.timeout 5000',
    path.join(journey.server.dataDir, 'velmor.sqlite3'),
    `UPDATE addresses SET subscription_ended = ${ended} WHERE local_part = '${username}';`,
  ]);
}
