import { describe, expect, it } from 'vitest';
import type { BrowserContext, Page, Request } from 'playwright-core';
import { generatePhrase, isValidPhrase, PHRASE_WORDS } from '../../client/crypto/phrase';
import { decryptSeedPhrase } from '../../client/crypto/phraseKey';
import { api, createAccount, type Account } from './support/account';
import { collectPageErrors, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { totp } from './support/totp';
import { logOut, signInWithPassword } from './support/ui';

const journey = useServiceAndBrowser();
const SOON = { timeout: 10_000 };

async function openSignIn(query = ''): Promise<{ context: BrowserContext; page: Page; signIns: Request[] }> {
  const context = await journey.browser.newContext();
  const page = await context.newPage();
  const signIns: Request[] = [];
  page.on('request', (request) => {
    if (request.method() === 'POST' && /\/v1\/auth\/sign-in/.test(request.url())) signIns.push(request);
  });
  await page.goto(`${journey.server.url}/app/auth/sign-in${query}`);
  return { context, page, signIns };
}

/** The token the service gave the last sign-in. */
async function signInToken(signIns: Request[]): Promise<string> {
  const answer = await signIns.at(-1)!.response();
  return ((await answer!.json()) as { accessToken: string }).accessToken;
}

const inMailbox = (page: Page) => new URL(page.url()).pathname.includes('/mailbox/');
const storedToken = (page: Page) => page.evaluate(() => localStorage.getItem('velmor-token'));

async function withTwoFactor(account: Account): Promise<string> {
  const setup = await api<{ secret: string }>(journey.server.url, 'POST', '/auth/2fa/totp', { token: account.accessToken });
  expect(setup.status).toBe(200);
  const verified = await api(journey.server.url, 'PUT', '/auth/2fa/totp', {
    token: account.accessToken,
    body: { token: totp(setup.data.secret) },
  });
  expect(verified.status).toBe(200);
  return setup.data.secret;
}

describe('password sign-in', () => {
  it('sends the lower-cased name and the digest of the trimmed password, then lands in the mailbox', async () => {
    const account = await createAccount(journey.server.url);
    const { context, page, signIns } = await openSignIn();
    const errors = collectPageErrors(page);
    await signInWithPassword(page, account.username.toUpperCase(), `  ${account.password} `);
    await expect.poll(() => inMailbox(page), SOON).toBe(true);

    const body = signIns[0].postDataJSON();
    expect(body.username).toBe(account.username);
    expect(body).not.toHaveProperty('token2fa');
    expect(await storedToken(page)).toBeTruthy();

    // Signing out ends the session at the service and returns to sign-in with nothing stored.
    await logOut(page);
    expect(await storedToken(page)).toBeNull();
    expect((await api(journey.server.url, 'GET', '/users/profile', { token: (await signInToken(signIns)) })).status).toBe(401);
    expect(errors).toEqual([]);
    await context.close();
  });

  it.each([
    ['a wrong password', (account: Account) => [account.username, 'not-the-password']],
    ['an unknown user', () => ['nobody.at.all', 'whatever-1']],
  ])('with %s shows "Incorrect password or username" under the password and keeps the values', async (_case, entered) => {
    const account = await createAccount(journey.server.url);
    const [username, password] = entered(account);
    const { context, page } = await openSignIn();
    await signInWithPassword(page, username, password);
    await expect.poll(() => page.getByText('Incorrect password or username').count(), SOON).toBe(1);
    await saveScreenshot(page, 'sign-in-wrong-password');
    expect(await page.getByLabel('Your password').inputValue()).toBe(password);
    expect(await storedToken(page)).toBeNull();
    await context.close();
  });

  it('opened with error=found shows the name with "Incorrect username"', async () => {
    const { context, page } = await openSignIn('?username=Lost.Name&error=found');
    await expect.poll(() => page.getByText('Incorrect username').count(), SOON).toBe(1);
    expect(await page.getByLabel('Email address').inputValue()).toBe('lost.name');
    await context.close();
  });
});

describe('two-factor sign-in', () => {
  it('asks for the method, refuses a wrong code and accepts the authenticator code', async () => {
    const account = await createAccount(journey.server.url);
    const secret = await withTwoFactor(account);
    const { context, page, signIns } = await openSignIn();
    await signInWithPassword(page, account.username, account.password);

    await expect.poll(() => page.getByText('Code from Authenticator').count(), SOON).toBe(1);
    await page.getByRole('button', { name: 'Continue' }).click();
    const code = page.getByRole('group', { name: '2FA code from authenticator' });
    const cells = code.getByRole('textbox');
    const typed = async () => (await cells.evaluateAll((inputs) => inputs.map((input) => (input as HTMLInputElement).value))).join('');
    expect(await cells.count()).toBe(6);
    expect(await cells.first().getAttribute('autocomplete')).toBe('one-time-code');
    expect(await cells.first().getAttribute('inputmode')).toBe('numeric');
    // the first cell has focus: letters are dropped, digits move on
    await page.keyboard.type('12a34');
    expect(await typed()).toBe('1234');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    expect(await typed()).toBe('12');
    await page.getByRole('button', { name: 'Sign in', exact: true }).click();
    await expect.poll(() => page.getByText('The code must have at least 6 characters').count(), SOON).toBe(1);

    const wrong = totp(secret, 1) === '000000' ? '111111' : '000000';
    await cells.first().click();
    await page.keyboard.type(wrong);
    expect(await typed()).toBe(wrong);
    await page.getByRole('button', { name: 'Sign in', exact: true }).click();
    await expect.poll(() => page.getByText('The code did not work, try new one').count(), SOON).toBe(1);

    // Each step counts once and enabling spent the current one; the next step is still accepted.
    // A pasted code fills all six cells from whichever cell has focus.
    const next = totp(secret, 1);
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.evaluate((text) => navigator.clipboard.writeText(text), `${next.slice(0, 3)} ${next.slice(3)}`);
    await cells.nth(2).click();
    await page.keyboard.press('ControlOrMeta+V');
    expect(await typed()).toBe(next);
    await page.getByRole('button', { name: 'Sign in', exact: true }).click();
    await expect.poll(() => inMailbox(page), SOON).toBe(true);
    expect(signIns.at(-1)?.postDataJSON()).toMatchObject({ username: account.username });
    await context.close();
  });

  it('signs in with the seed phrase and refuses a phrase with a wrong checksum without asking the service', async () => {
    const account = await createAccount(journey.server.url);
    await withTwoFactor(account);
    const phrase = await decryptSeedPhrase(account.encryptedSeedPhrase, account.password);
    const words = phrase.split(' ');
    const broken = PHRASE_WORDS.map((word) => [...words.slice(0, -1), word].join(' ')).find((p) => !isValidPhrase(p))!;

    const { context, page, signIns } = await openSignIn();
    await signInWithPassword(page, account.username, account.password);
    await page.getByLabel('Seed phrase').check();
    await page.getByRole('button', { name: 'Continue' }).click();

    const field = page.getByLabel('Your Seed Phrase');
    await field.fill(broken.toUpperCase());
    expect(await field.inputValue()).toBe(broken);
    const before = signIns.length;
    await page.getByRole('button', { name: 'Sign in', exact: true }).click();
    await expect.poll(() => page.getByText('The Seed Phrase is invalid. Please try again').count(), SOON).toBe(1);
    expect(signIns.length).toBe(before);

    await field.fill('');
    await field.pressSequentially(`${words.slice(0, -1).join(' ')} ${words.at(-1)!.slice(0, 4)}`);
    await page.getByRole('option', { name: words.at(-1)!, exact: true }).getByRole('button').click();
    expect(await field.inputValue()).toBe(`${phrase} `);
    await field.press('Enter');
    await expect.poll(() => inMailbox(page), SOON).toBe(true);
    expect(signIns.at(-1)?.url()).toContain('/auth/sign-in-seed');
    await context.close();
  });

  it('refuses a valid phrase of another account with the phrase message', async () => {
    const account = await createAccount(journey.server.url);
    await withTwoFactor(account);
    const { context, page, signIns } = await openSignIn();
    await signInWithPassword(page, account.username, account.password);
    await page.getByLabel('Seed phrase').check();
    await page.getByRole('button', { name: 'Continue' }).click();
    await page.getByLabel('Your Seed Phrase').fill(generatePhrase());
    await page.getByRole('button', { name: 'Sign in', exact: true }).click();
    await expect.poll(() => page.getByText('The Seed Phrase is invalid. Please try again').count(), SOON).toBe(1);
    expect(signIns.at(-1)?.url()).toContain('/auth/sign-in-seed');
    expect(await storedToken(page)).toBeNull();
    await context.close();
  });
});
