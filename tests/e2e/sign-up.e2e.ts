import { randomBytes, randomUUID } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import type { BrowserContext, Page, Request } from 'playwright-core';
import { hashSHA256 } from '../../client/crypto/hash';
import { isValidPhrase, phraseFromEntropy } from '../../client/crypto/phrase';
import { decryptSeedPhrase } from '../../client/crypto/phraseKey';
import { generateWallet } from '../../client/crypto/wallet';
import { createAccount } from './support/account';
import { collectPageErrors, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { downloadAndProceed, reachPhraseStep, shownPhrase, submit } from './support/ui';

const journey = useServiceAndBrowser();
const SOON = { timeout: 10_000 };
const PASSWORD = 'Journey-pass7';
// Typed with spaces around it: sign-up trims the password.
const TYPED_PASSWORD = ` ${PASSWORD} `;
const PHRASE_FILE = "DON'T SHARE THIS FILE AND KEEP IT PRIVATE.txt";
const TAKEN_TEXT = 'Sorry, this username is already taken. Choose a different one';

const newUsername = () => `n${randomUUID().replaceAll('-', '').slice(0, 12)}`;
const pathOf = (page: Page) => new URL(page.url()).pathname;
const shown = (page: Page, text: string) => page.getByText(text, { exact: true }).count();

interface SignUpPage {
  context: BrowserContext;
  page: Page;
  errors: string[];
  registrations: Request[];
}

async function openSignUp(query = ''): Promise<SignUpPage> {
  const context = await journey.browser.newContext({ permissions: ['clipboard-read', 'clipboard-write'] });
  const page = await context.newPage();
  const errors = collectPageErrors(page);
  const registrations: Request[] = [];
  page.on('request', (request) => {
    if (request.method() === 'POST' && new URL(request.url()).pathname === '/v1/auth/sign-up') registrations.push(request);
  });
  await page.goto(`${journey.server.url}/app/auth/sign-up${query}`);
  return { context, page, errors, registrations };
}

describe('sign-up with the generated phrase', () => {
  it('walks the four steps, saves the shown phrase, lands on welcome and the new account signs in', async () => {
    const username = newUsername();
    const { context, page, errors, registrations } = await openSignUp('?ref=journey');
    await expect.poll(() => page.title(), SOON).toBe('Create a Secure Email Account | Sign Up Free with Velmor Mail');
    await reachPhraseStep(page, username.toUpperCase(), TYPED_PASSWORD);

    const badges = page.getByRole('list', { name: 'Your Seed Phrase' }).getByRole('listitem');
    expect(await badges.count()).toBe(12);
    expect(await badges.first().innerText()).toMatch(/^01\s+[a-z]+$/);
    const phrase = await shownPhrase(page);
    expect(isValidPhrase(phrase)).toBe(true);

    await page.getByRole('button', { name: 'Copy seed phrase' }).click();
    await expect.poll(() => page.getByRole('tooltip').innerText(), SOON).toBe('Copied!');
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(phrase);
    await saveScreenshot(page, 'sign-up-phrase');

    const file = await downloadAndProceed(page);
    expect(file).toEqual({ name: PHRASE_FILE, content: phrase });
    await expect.poll(() => pathOf(page), SOON).toBe('/auth/welcome');
    expect(new URL(page.url()).search).toBe('?ref=journey');
    expect(await shown(page, 'Welcome to Velmor Mail!')).toBe(1);
    await saveScreenshot(page, 'sign-up-welcome');

    expect(registrations).toHaveLength(1);
    const body = registrations[0].postDataJSON();
    expect(body).toMatchObject({
      name: 'First ',
      username,
      password: hashSHA256(PASSWORD),
      publicKey: (await generateWallet(phrase)).publicKey,
      captcha: '',
    });
    expect(await decryptSeedPhrase(body.encryptedSeedPhrase, PASSWORD)).toBe(phrase);

    await page.getByRole('link', { name: 'Sign in now!' }).click();
    await expect.poll(() => pathOf(page), SOON).toBe('/auth/sign-in');
    await page.getByLabel('Email address').fill(username);
    await submit(page);
    await page.getByLabel('Your password').fill(PASSWORD);
    await page.getByRole('button', { name: 'Sign In', exact: true }).click();
    await expect.poll(() => pathOf(page).includes('/mailbox/'), SOON).toBe(true);
    expect(errors).toEqual([]);
    await context.close();
  });
});

describe('sign-up with an own phrase', () => {
  it('refuses an invalid phrase, keeps the generated one on Back, and registers a typed 15-word phrase', async () => {
    const own = phraseFromEntropy(randomBytes(20));
    const { context, page, errors, registrations } = await openSignUp();
    await reachPhraseStep(page, newUsername(), TYPED_PASSWORD, { firstName: 'Own', lastName: 'Lee' });
    const generated = await shownPhrase(page);

    await page.getByRole('button', { name: 'Use your own seed phrase' }).click();
    const field = page.getByLabel('Your Seed Phrase');
    await field.fill('abandon ability able about above absent');
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await expect.poll(() => shown(page, 'Incorrect Seed Phrase'), SOON).toBe(1);
    await saveScreenshot(page, 'sign-up-own-phrase-invalid');
    await page.getByRole('button', { name: 'Back' }).click();
    expect(await shownPhrase(page)).toBe(generated);

    // Capitals, doubled spaces and a line break: the words are what counts.
    await page.getByRole('button', { name: 'Use your own seed phrase' }).click();
    await field.fill(`  ${own.toUpperCase().replace(' ', '   ').replace(' ', '\n')} `);
    await field.press('Enter');
    await expect.poll(() => shownPhrase(page), SOON).toBe(own);

    // The panel has no field to focus: Enter anywhere on the page proceeds.
    const file = await downloadAndProceed(page, () => page.keyboard.press('Enter'));
    expect(file.content).toBe(own);
    await expect.poll(() => pathOf(page), SOON).toBe('/auth/welcome');
    const body = registrations[0].postDataJSON();
    expect(body.name).toBe('Own Lee');
    expect(await decryptSeedPhrase(body.encryptedSeedPhrase, PASSWORD)).toBe(own);
    expect(body.publicKey).toBe((await generateWallet(own)).publicKey);
    expect(errors).toEqual([]);
    await context.close();
  });
});

describe('a refused registration', () => {
  it('keeps the values, saves no file, and returns to the address step when the name was taken meanwhile', async () => {
    const username = newUsername();
    const { context, page, errors, registrations } = await openSignUp();
    const downloads: string[] = [];
    page.on('download', (download) => downloads.push(download.suggestedFilename()));
    await reachPhraseStep(page, username, TYPED_PASSWORD);
    const phrase = await shownPhrase(page);

    await page.route('**/v1/auth/sign-up', (route) => route.abort('connectionrefused'));
    await page.getByRole('button', { name: 'Download & Proceed' }).click();
    const toast = page.getByRole('alert').filter({ hasText: 'Too many requests' });
    await expect.poll(() => toast.count(), SOON).toBe(1);
    // it sits over the page's buttons, and stays while the pointer rests on it
    await toast.getByRole('button', { name: 'Close' }).click();
    await page.unroute('**/v1/auth/sign-up');
    expect(await shownPhrase(page)).toBe(phrase);

    // Someone else takes the name between the check and the registration.
    const rival = await fetch(`${journey.server.url}/v1/auth/sign-up`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ ...registrations[0].postDataJSON(), username }),
    });
    expect(rival.ok).toBe(true);

    await page.getByRole('button', { name: 'Download & Proceed' }).click();
    await expect.poll(() => shown(page, TAKEN_TEXT), SOON).toBe(1);
    const field = page.getByLabel('Your mail address');
    expect(await field.inputValue()).toBe(username);
    expect(downloads).toEqual([]);

    // A new name, the same password and phrase: the retry goes through.
    const retry = newUsername();
    await field.fill(retry);
    await submit(page);
    expect(await page.getByLabel('Password', { exact: true }).inputValue()).toBe(` ${PASSWORD} `);
    await submit(page);
    expect(await shownPhrase(page)).toBe(phrase);
    const file = await downloadAndProceed(page);
    expect(file.content).toBe(phrase);
    await expect.poll(() => pathOf(page), SOON).toBe('/auth/welcome');
    expect(registrations.at(-1)?.postDataJSON().username).toBe(retry);
    expect(errors.filter((error) => !/status of 409|ERR_CONNECTION_REFUSED/.test(error))).toEqual([]);
    await context.close();
  });
});

describe('the address step', () => {
  it('puts the taken-name text under a name that exists and stays on the step', async () => {
    const taken = await createAccount(journey.server.url);
    const { context, page, errors } = await openSignUp(`?username=${taken.username.toUpperCase()}`);
    await page.getByLabel('First name').fill('Second');
    await submit(page);
    const field = page.getByLabel('Your mail address');
    expect(await field.inputValue()).toBe(taken.username);
    await submit(page);
    await expect.poll(() => shown(page, TAKEN_TEXT), SOON).toBe(1);
    await saveScreenshot(page, 'sign-up-taken-name');
    expect(await field.count()).toBe(1);
    expect(await page.getByLabel('Password', { exact: true }).count()).toBe(0);
    // A changed name clears the text.
    await field.fill(newUsername());
    await expect.poll(() => shown(page, TAKEN_TEXT), SOON).toBe(0);
    // the browser reports the expected 409 of the check itself
    expect(errors.filter((error) => !/status of 409/.test(error))).toEqual([]);
    await context.close();
  });

  it('shows the rule each bad entry breaks and moves on with none of them', async () => {
    const { context, page, errors } = await openSignUp();
    const firstName = page.getByLabel('First name');
    const names: [string, string][] = [
      ['a'.repeat(101), 'This field must be at most 100 characters'],
      ['Anne-Marie', 'Sorry, only letters and numbers'],
    ];
    for (const [value, message] of names) {
      await firstName.fill(value);
      await submit(page);
      await expect.poll(() => shown(page, message), SOON).toBe(1);
      expect(await page.getByLabel('Your mail address').count()).toBe(0);
    }
    await firstName.fill('Anne');
    await submit(page);

    const username = page.getByLabel('Your mail address');
    const usernames: [string, string, string][] = [
      ['Ann Lee', 'ann lee', 'Sorry, only letters (a-z),  numbers (0-9), and periods (.)'],
      ['.abc', '.abc', 'Sorry, your username must be between 5 and 30 characters long'],
      ['.abcd', '.abcd', 'Sorry, your username cannot contain periods as a first and last symbol'],
      ['ab..cd', 'ab..cd', 'Sorry, your username cannot contain consecutive periods'],
    ];
    for (const [typed, stored, message] of usernames) {
      await username.fill(typed);
      expect(await username.inputValue()).toBe(stored);
      await submit(page);
      await expect.poll(() => page.getByRole('alert').textContent(), SOON).toBe(message);
      expect(await username.count()).toBe(1);
    }
    await saveScreenshot(page, 'sign-up-bad-username');
    expect(errors).toEqual([]);
    await context.close();
  });
});
