import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { hashSHA256 } from '../../client/crypto/hash';
import { decryptSeedPhrase } from '../../client/crypto/phraseKey';
import { generatePhrase } from '../../client/crypto/phrase';
import { api, createAccount, storeSession, type Account } from './support/account';
import { collectPageErrors, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { enterPhraseAndPassword, submit } from './support/ui';

const journey = useServiceAndBrowser();
const SOON = { timeout: 10_000 };
const NEW_PASSWORD = 'Fresh-start9';

const phraseOf = (account: Account) => decryptSeedPhrase(account.encryptedSeedPhrase, account.password);
const pathOf = (page: Page) => new URL(page.url()).pathname;

async function signInStatus(account: Account, password: string): Promise<number> {
  const answer = await api(journey.server.url, 'POST', '/auth/sign-in', {
    body: { username: account.username, password: hashSHA256(password) },
  });
  return answer.status;
}

async function openRecovery(page: Page, username: string) {
  await page.goto(`${journey.server.url}/app/auth/recovery?${new URLSearchParams({ username })}`);
}

describe('recovery page', () => {
  it('is reached from sign-in, sets a new password with the phrase, and only the new password signs in', async () => {
    const account = await createAccount(journey.server.url);
    const phrase = await phraseOf(account);
    const context = await journey.browser.newContext();
    const page = await context.newPage();
    const errors = collectPageErrors(page);
    const recoveries: unknown[] = [];
    page.on('request', (request) => {
      if (request.url().endsWith('/v1/auth/recovery')) recoveries.push(request.postDataJSON());
    });

    await page.goto(`${journey.server.url}/app/auth/sign-in`);
    await page.getByLabel('Email address').fill(account.username);
    await submit(page);
    await page.getByRole('link', { name: 'Forgot password?' }).click();
    await expect.poll(() => pathOf(page), SOON).toBe('/auth/recovery');
    expect(await page.getByRole('heading', { name: 'Account Recovery' }).count()).toBe(1);

    // A pasted phrase with capitals and odd spacing is accepted; the new password is trimmed.
    await enterPhraseAndPassword(page, `  ${phrase.toUpperCase().replaceAll(' ', '  ')}\n`, ` ${NEW_PASSWORD} `);
    await expect.poll(() => page.getByText('Account Recovery Done').count(), SOON).toBe(1);
    await saveScreenshot(page, 'recovery-done');
    expect(recoveries).toHaveLength(1);
    expect(recoveries[0]).toMatchObject({ username: account.username, newPassword: hashSHA256(NEW_PASSWORD) });
    expect(await decryptSeedPhrase((recoveries[0] as Account).encryptedSeedPhrase, NEW_PASSWORD)).toBe(phrase);

    expect(await signInStatus(account, account.password)).toBe(401);
    await page.getByRole('button', { name: 'Sign in now!' }).click();
    await expect.poll(() => pathOf(page), SOON).toBe('/auth/sign-in');
    expect(await page.getByLabel('Email address').inputValue()).toBe(account.username);
    await submit(page);
    await page.getByLabel('Your password').fill(NEW_PASSWORD);
    await page.getByRole('button', { name: 'Sign In', exact: true }).click();
    await expect.poll(() => pathOf(page).startsWith('/mailbox/'), SOON).toBe(true);
    expect(errors).toEqual([]);
    await context.close();
  });

  it('refuses a valid phrase of another account at the phrase step', async () => {
    const account = await createAccount(journey.server.url);
    const page = await journey.browser.newPage();
    await openRecovery(page, account.username);
    await enterPhraseAndPassword(page, generatePhrase(), NEW_PASSWORD);
    await expect.poll(() => page.getByText('The Seed Phrase is invalid. Please try again').count(), SOON).toBe(1);
    expect(await page.getByLabel('Your Seed Phrase').count()).toBe(1);
    expect(await signInStatus(account, account.password)).toBe(200);
    await page.close();
  });

  it('sends an unknown name back to sign-in with "Incorrect username"', async () => {
    const page = await journey.browser.newPage();
    await openRecovery(page, 'nobody.here');
    await enterPhraseAndPassword(page, generatePhrase(), NEW_PASSWORD);
    await expect.poll(() => page.getByText('Incorrect username').count(), SOON).toBe(1);
    expect(pathOf(page)).toBe('/auth/sign-in');
    expect(await page.getByLabel('Email address').inputValue()).toBe('nobody.here');
    await page.close();
  });

  it('checks the phrase and the new password before sending anything', async () => {
    const page = await journey.browser.newPage();
    let sent = 0;
    page.on('request', (request) => {
      if (request.url().endsWith('/v1/auth/recovery')) sent += 1;
    });
    await openRecovery(page, 'someone');
    // Known words, wrong checksum.
    await page.getByLabel('Your Seed Phrase').fill('legal winner thank year wave sausage worth useful legal winner thank thank');
    await submit(page);
    await expect.poll(() => page.getByText('The Seed Phrase is invalid. Please try again').count(), SOON).toBe(1);
    await page.getByLabel('Your Seed Phrase').fill(generatePhrase());
    await submit(page);

    for (const [password, confirm, message] of [
      ['x'.repeat(300), 'x'.repeat(300), 'Please add at least one number'],
      ['abcdefgh1', 'abcdefgh1', 'Please add at least one special symbol or uppercase.'],
      ['abcdefgh1!', 'abcdefgh1', 'The passwords didn’t match.'],
    ]) {
      await page.getByLabel('Password', { exact: true }).fill(password);
      await page.getByLabel('Confirm').fill(confirm);
      await page.getByRole('button', { name: 'Set password' }).click();
      await expect.poll(() => page.getByText(message).count(), SOON).toBe(1);
    }
    expect(sent).toBe(0);
    await page.close();
  });

  it('without a name goes straight to sign-in', async () => {
    const page = await journey.browser.newPage();
    await page.goto(`${journey.server.url}/app/auth/recovery`);
    await expect.poll(() => pathOf(page), SOON).toBe('/auth/sign-in');
    await page.close();
  });
});

describe('recovery dialog of a signed-in user', () => {
  it('sets a new password from the verify dialog; afterwards only the new password verifies', async () => {
    const account = await createAccount(journey.server.url);
    const phrase = await phraseOf(account);
    const page = await (await journey.browser.newContext()).newPage();
    const errors = collectPageErrors(page);
    await storeSession(page, journey.server.url, account);
    await page.goto(`${journey.server.url}/app/mailbox/inbox`);

    const verify = page.getByRole('dialog', { name: 'Verify your identity' });
    const openVerify = async () => {
      await page.getByRole('switch', { name: 'Two-Factor Authentication' }).click();
      await expect.poll(() => verify.count(), SOON).toBe(1);
    };
    await page.getByRole('button', { name: 'Profile menu' }).click();
    await page.getByRole('dialog', { name: 'Profile menu' }).getByRole('button', { name: 'Settings' }).click();
    await page.getByRole('navigation', { name: 'Settings sections' }).getByRole('button', { name: 'Security' }).click();
    await openVerify();
    await verify.getByRole('button', { name: 'Forgot password?' }).click();

    // The dialog's title follows its step.
    const recovery = page.getByRole('dialog', { name: /^(Account recovery|Create a new password|Account Recovery Done)$/ });
    await expect.poll(() => recovery.count(), SOON).toBe(1);
    // A valid phrase of someone else is refused by the service.
    await recovery.getByLabel('Your Seed Phrase').fill(generatePhrase());
    await recovery.getByRole('button', { name: 'Submit' }).click();
    await recovery.getByLabel('Password', { exact: true }).fill(NEW_PASSWORD);
    await recovery.getByLabel('Confirm').fill(NEW_PASSWORD);
    await recovery.getByRole('button', { name: 'Set password' }).click();
    await expect.poll(() => recovery.getByText('The Seed Phrase is invalid. Please try again').count(), SOON).toBe(1);

    await recovery.getByLabel('Your Seed Phrase').fill(phrase);
    await recovery.getByRole('button', { name: 'Submit' }).click();
    await recovery.getByLabel('Password', { exact: true }).fill(NEW_PASSWORD);
    await recovery.getByLabel('Confirm').fill(NEW_PASSWORD);
    await recovery.getByRole('button', { name: 'Set password' }).click();
    const done = page.getByRole('dialog', { name: 'Account Recovery Done' });
    await expect.poll(() => done.count(), SOON).toBe(1);
    const stored = await page.evaluate(() => localStorage.getItem('velmor-phrases'));
    expect(stored).not.toBe(account.encryptedSeedPhrase);
    expect(await decryptSeedPhrase(stored!, NEW_PASSWORD)).toBe(phrase);
    await done.getByRole('button', { name: 'Close' }).click();

    await openVerify();
    await verify.getByLabel('Account password').fill(account.password);
    await verify.getByRole('button', { name: 'Verify' }).click();
    await expect.poll(() => verify.getByText('The password is incorrect. Please try again.').count(), SOON).toBe(1);
    await verify.getByLabel('Account password').fill(NEW_PASSWORD);
    await verify.getByRole('button', { name: 'Verify' }).click();
    await expect.poll(() => page.getByRole('dialog', { name: 'Turn on 2FA' }).count(), SOON).toBe(1);
    expect(await signInStatus(account, NEW_PASSWORD)).toBe(200);
    // the refused phrase is a 400 answer, which the browser reports; nothing else may fail
    expect(errors.filter((error) => !error.startsWith('Failed to load resource'))).toEqual([]);
    await page.context().close();
  });
});
