// Accounts for journeys: a real phrase, its encrypted form and public key, created over HTTP.
import { randomUUID } from 'node:crypto';
import type { Page } from 'playwright-core';
import { hashSHA256 } from '../../../client/crypto/hash';
import { generatePhrase } from '../../../client/crypto/phrase';
import { encryptSeedPhrase } from '../../../client/crypto/phraseKey';
import { generateWallet } from '../../../client/crypto/wallet';

export interface Account {
  username: string;
  password: string;
  address: string;
  accessToken: string;
  encryptedSeedPhrase: string;
  sessionId: string;
}

export async function api<T = unknown>(
  baseUrl: string,
  method: string,
  path: string,
  { token, body }: { token?: string; body?: unknown } = {},
): Promise<{ status: number; data: T }> {
  const response = await fetch(`${baseUrl}/v1${path}`, {
    method,
    headers: {
      ...(token ? { Authorization: `Bearer ${token}` } : {}),
      ...(body === undefined ? {} : { 'Content-Type': 'application/json' }),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  return { status: response.status, data: (text ? JSON.parse(text) : null) as T };
}

/** Signs a new account up and in; the answer is what the client would persist. */
export async function createAccount(baseUrl: string, mailDomain = 'velmor.test'): Promise<Account> {
  const username = `u${randomUUID().replaceAll('-', '').slice(0, 12)}`;
  const password = `pw-${randomUUID()}`;
  const phrase = generatePhrase();
  const signUp = await api(baseUrl, 'POST', '/auth/sign-up', {
    body: {
      name: 'Journey User',
      password: hashSHA256(password),
      username,
      encryptedSeedPhrase: await encryptSeedPhrase(phrase, password),
      publicKey: (await generateWallet(phrase)).publicKey,
      captcha: '',
    },
  });
  if (signUp.status >= 300) throw new Error(`sign-up failed with ${signUp.status}`);
  const signIn = await api<{ accessToken: string; encryptedSeedPhrase: string; sessionId: string }>(
    baseUrl,
    'POST',
    '/auth/sign-in',
    { body: { username, password: hashSHA256(password) } },
  );
  if (signIn.status !== 200) throw new Error(`sign-in failed with ${signIn.status}`);
  return { username, password, address: `${username}@${mailDomain}`, ...signIn.data };
}

/** Puts the session into the origin's storage the way the client persists it, before the client starts. */
export async function storeSession(page: Page, baseUrl: string, account: Account): Promise<void> {
  // Any same-origin document that is not the client gives access to its storage.
  await page.goto(`${baseUrl}/favicon.ico`);
  await page.evaluate((values) => {
    for (const [key, value] of Object.entries(values)) localStorage.setItem(key, value);
  }, {
    'velmor-token': account.accessToken,
    'velmor-phrases': account.encryptedSeedPhrase,
    'velmor-session-id': account.sessionId,
  });
}
