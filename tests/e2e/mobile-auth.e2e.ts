import { describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { hashSHA256 } from '../../client/crypto/hash';
import { isValidPhrase } from '../../client/crypto/phrase';
import { decryptSeedPhrase } from '../../client/crypto/phraseKey';
import { api, createAccount, storeSession, type Account } from './support/account';
import { collectPageErrors, PHONE, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { arrived, bodyTexts, htmlOf } from './support/mail';
import { editorReady, linkTokensFor, seedPasswordMessage, SENT } from './support/protectedMail';
import { totp } from './support/totp';
import { downloadAndProceed, shownPhrase, submit } from './support/ui';

const journey = useServiceAndBrowser();
const url = () => journey.server.url;
// The machine is busy and the sheets slide in.
const SOON = { timeout: 15_000 };
const NEW_PASSWORD = 'Phone-pass7';
const WRONG_PASSWORD_TEXT = 'The password is incorrect. Please try again.';

const pathOf = (page: Page) => new URL(page.url()).pathname;
const backArrow = (page: Page) => page.locator('header').getByRole('button', { name: 'Back' });
const heading = (page: Page) => page.getByRole('heading', { level: 1 }).innerText();
const legalLinks = (page: Page) => page.getByRole('link', { name: 'Terms of Use' }).count();

async function openPhone(path: string): Promise<{ context: BrowserContext; page: Page; errors: string[] }> {
  const context = await journey.browser.newContext({ ...PHONE, permissions: ['clipboard-read', 'clipboard-write'] });
  const page = await context.newPage();
  const errors = collectPageErrors(page);
  await page.goto(`${url()}/app${path}`);
  return { context, page, errors };
}

async function withTwoFactor(account: Account) {
  const setup = await api<{ secret: string }>(url(), 'POST', '/auth/2fa/totp', { token: account.accessToken });
  const verified = await api(url(), 'PUT', '/auth/2fa/totp', { token: account.accessToken, body: { token: totp(setup.data.secret) } });
  expect(verified.status).toBe(200);
}

const phraseOf = (account: Account) => decryptSeedPhrase(account.encryptedSeedPhrase, account.password);

describe('sign-up on a phone', () => {
  it('walks the steps with the back arrow, through the cards panel, to the welcome page', async () => {
    const username = `m${Date.now().toString(36)}`;
    const { context, page, errors } = await openPhone('/auth/sign-up');

    // name: no arrow on the first step, the mobile placeholder and tag, no desktop foot links
    await page.getByLabel('First name').waitFor(SOON);
    expect(await backArrow(page).count()).toBe(0);
    expect(await page.locator('header').innerText()).toContain('Name');
    expect(await page.getByLabel(/^Last name/).getAttribute('placeholder')).toBe('e.g. Bennett');
    expect(await page.getByText('OPTIONAL', { exact: true }).count()).toBe(1);
    expect(await legalLinks(page)).toBe(0);
    await page.getByLabel('First name').fill('Mia');
    await submit(page);

    // email: "Username", the mobile description, the arrow back to name keeps the values
    await page.getByLabel('Username').waitFor(SOON);
    expect(await page.getByText('You can use letters, numbers and periods', { exact: true }).count()).toBe(1);
    expect(await page.getByRole('button', { name: 'Back', exact: true }).count()).toBe(1);
    await backArrow(page).tap();
    await expect.poll(() => page.getByLabel('First name').inputValue(), SOON).toBe('Mia');
    await submit(page);
    await page.getByLabel('Username').fill(username);
    await submit(page);

    // password: the tip is a sheet; the arrow leads back to email
    await page.getByLabel('Password', { exact: true }).waitFor(SOON);
    await page.getByRole('button', { name: 'Password tip' }).tap();
    const tip = page.getByRole('dialog', { name: 'Password tip' });
    await expect.poll(() => tip.innerText(), SOON).toContain('Strong password must contain:');
    expect((await tip.getByRole('listitem').allInnerTexts())).toEqual(['8 symbols', 'letter', 'number', 'special symbol or uppercase']);
    await page.keyboard.press('Escape');
    await expect.poll(() => tip.count(), SOON).toBe(0);
    await backArrow(page).tap();
    await expect.poll(() => page.getByLabel('Username').inputValue(), SOON).toBe(username);
    await submit(page);
    await page.getByLabel('Password', { exact: true }).fill(NEW_PASSWORD);
    await page.getByLabel('Confirm').fill(NEW_PASSWORD);
    await submit(page);

    // the cards panel comes first on a phone, and its arrow goes back to the password step
    const understood = page.getByRole('button', { name: 'I understand Seed Phrase’s importance' });
    await understood.waitFor(SOON);
    expect(await heading(page)).toBe('Seed Phrase is your Key');
    expect(await page.locator('.sign-up-card').count()).toBe(3);
    expect((await page.locator('.auth-terms').innerText()).replace(/\s+/g, ' ')).toBe(
      'By proceeding, you accept Terms of Service & Privacy Policy.',
    );
    await saveScreenshot(page, 'mobile-sign-up-cards');
    await backArrow(page).tap();
    await expect.poll(() => page.getByLabel('Confirm').count(), SOON).toBe(1);
    await page.getByLabel('Password', { exact: true }).fill(NEW_PASSWORD);
    await page.getByLabel('Confirm').fill(NEW_PASSWORD);
    await submit(page);
    await understood.tap();

    // view: the mobile texts; the copy button itself says "Copied!"
    await page.getByRole('button', { name: 'Download & Proceed' }).waitFor(SOON);
    expect(await heading(page)).toBe('Save your Seed Phrase');
    expect(await page.getByText('Save all the words in the correct order and keep them private.').count()).toBe(1);
    const phrase = await shownPhrase(page);
    expect(isValidPhrase(phrase)).toBe(true);
    await page.getByRole('button', { name: 'Copy seed phrase' }).tap();
    await expect.poll(() => page.getByRole('button', { name: 'Copied!' }).count(), SOON).toBe(1);
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(phrase);

    // edit: the mobile buttons; the arrow returns to view, and from view to the cards
    await page.getByRole('button', { name: 'Use your own seed phrase' }).tap();
    await page.getByRole('button', { name: 'Save & Proceed' }).waitFor(SOON);
    expect(await heading(page)).toBe('Enter your own Seed Phrase');
    expect(await page.getByRole('button', { name: 'Generate new Seed Phrase' }).count()).toBe(1);
    await backArrow(page).tap();
    await expect.poll(() => shownPhrase(page), SOON).toBe(phrase);
    await backArrow(page).tap();
    await understood.tap();

    const file = await downloadAndProceed(page);
    expect(file.content).toBe(phrase);
    await expect.poll(() => pathOf(page), SOON).toBe('/auth/welcome');
    await expect.poll(() => page.getByRole('link', { name: 'Sign in now!' }).count(), SOON).toBe(1);
    expect((await api(url(), 'POST', '/auth/sign-in', { body: { username, password: hashSHA256(NEW_PASSWORD) } })).status).toBe(200);
    expect(errors).toEqual([]);
    await context.close();
  }, 120_000);
});

describe('sign-in on a phone', () => {
  it('moves back with the arrow through every step and signs in with the seed phrase', async () => {
    const account = await createAccount(url());
    await withTwoFactor(account);
    const { context, page, errors } = await openPhone('/auth/sign-in');

    await page.getByLabel('Email address').waitFor(SOON);
    expect(await backArrow(page).count()).toBe(0);
    expect(await legalLinks(page)).toBe(0);
    await page.getByLabel('Email address').fill(account.username);
    await submit(page);

    // password: "Forgot password?" stands where desktop has "Back"
    await page.getByLabel('Your password').waitFor(SOON);
    const actions = page.locator('.auth-actions');
    expect(await actions.getByRole('link').allInnerTexts()).toEqual(['Forgot password?']);
    expect(await actions.getByRole('button', { name: 'Back' }).count()).toBe(0);
    await saveScreenshot(page, 'mobile-sign-in');
    await backArrow(page).tap();
    await expect.poll(() => page.getByLabel('Email address').inputValue(), SOON).toBe(account.username);
    await submit(page);
    await page.getByLabel('Your password').fill(account.password);
    await page.getByRole('button', { name: 'Sign In', exact: true }).tap();

    // method, after the service asks for the second factor: no desktop "Back"; the arrow goes to password
    const seedChoice = page.getByRole('radio', { name: /Seed phrase/ });
    await seedChoice.waitFor(SOON);
    expect(await page.getByRole('button', { name: 'Back', exact: true }).count()).toBe(1);
    await backArrow(page).tap();
    await expect.poll(() => page.getByLabel('Your password').inputValue(), SOON).toBe(account.password);
    await page.getByRole('button', { name: 'Sign In', exact: true }).tap();
    await page.getByRole('radio', { name: /Code from Authenticator/ }).waitFor(SOON);
    await page.getByRole('button', { name: 'Continue' }).tap();

    // code keeps its own "Back"; the arrow leads to method as well
    await page.getByText('2FA code from authenticator').waitFor(SOON);
    expect(await page.locator('.auth-actions').getByRole('button', { name: 'Back' }).count()).toBe(1);
    await backArrow(page).tap();
    await seedChoice.waitFor(SOON);
    await seedChoice.check();
    await page.getByRole('button', { name: 'Continue' }).tap();

    // phrase: no desktop "Back"; the arrow returns to method, then the phrase signs in
    const phraseField = page.getByLabel('Your Seed Phrase');
    await phraseField.waitFor(SOON);
    expect(await page.getByRole('button', { name: 'Back', exact: true }).count()).toBe(1);
    await backArrow(page).tap();
    await page.getByRole('button', { name: 'Continue' }).tap();
    await phraseField.fill(await phraseOf(account));
    await page.getByRole('button', { name: 'Sign in', exact: true }).tap();
    await expect.poll(() => pathOf(page).startsWith('/mailbox/'), SOON).toBe(true);
    // the service's "2fa token is required" answers are 403s, which the browser reports
    expect(errors.filter((error) => !error.startsWith('Failed to load resource'))).toEqual([]);
    await context.close();
  }, 90_000);
});

describe('recovery page on a phone', () => {
  it('is reached by "Forgot password?", moves back with the arrow and sets a new password', async () => {
    const account = await createAccount(url());
    const phrase = await phraseOf(account);
    const { context, page, errors } = await openPhone('/auth/sign-in');
    await page.getByLabel('Email address').fill(account.username);
    await submit(page);
    await page.getByRole('link', { name: 'Forgot password?' }).tap();
    await expect.poll(() => pathOf(page), SOON).toBe('/auth/recovery');

    // phrase: the header reads "Sign in" and its arrow leads there with the name kept
    const header = page.locator('header');
    await expect.poll(() => header.innerText(), SOON).toContain('Sign in');
    expect(await page.getByRole('button', { name: 'Back', exact: true }).count()).toBe(1);
    expect(await page.getByLabel('Your Seed Phrase').getAttribute('rows')).toBe('5');
    await backArrow(page).tap();
    await expect.poll(() => pathOf(page), SOON).toBe('/auth/sign-in');
    expect(await page.getByLabel('Email address').inputValue()).toBe(account.username);
    await page.goBack();

    await page.getByLabel('Your Seed Phrase').fill(phrase);
    await submit(page);
    // password: the tip sheet, and the arrow back to the phrase, which is kept
    await page.getByLabel('Confirm').waitFor(SOON);
    await page.getByRole('button', { name: 'Password tip' }).tap();
    await expect.poll(() => page.getByRole('dialog', { name: 'Password tip' }).count(), SOON).toBe(1);
    await page.keyboard.press('Escape');
    await backArrow(page).tap();
    await expect.poll(() => page.getByLabel('Your Seed Phrase').inputValue(), SOON).toBe(phrase);
    await submit(page);
    await page.getByLabel('Password', { exact: true }).fill(NEW_PASSWORD);
    await page.getByLabel('Confirm').fill(NEW_PASSWORD);
    await page.getByRole('button', { name: 'Set password' }).tap();

    await expect.poll(() => page.getByText('Account Recovery Done').count(), SOON).toBe(1);
    expect(await backArrow(page).count()).toBe(0);
    const signIn = (password: string) => api(url(), 'POST', '/auth/sign-in', { body: { username: account.username, password: hashSHA256(password) } });
    expect((await signIn(NEW_PASSWORD)).status).toBe(200);
    expect((await signIn(account.password)).status).toBe(401);
    await page.getByRole('button', { name: 'Sign in now!' }).tap();
    await expect.poll(() => pathOf(page), SOON).toBe('/auth/sign-in');
    expect(errors).toEqual([]);
    await context.close();
  }, 90_000);
});

describe('account dialogs on a phone', () => {
  it('verifies the password in a sheet, recovers from it with the tip above, and closes by itself when done', async () => {
    const account = await createAccount(url());
    const phrase = await phraseOf(account);
    const context = await journey.browser.newContext(PHONE);
    const page = await context.newPage();
    const errors = collectPageErrors(page);
    await storeSession(page, url(), account);
    await page.goto(`${url()}/app/mailbox/inbox`);

    await page.getByRole('button', { name: 'Menu' }).tap();
    const menu = page.getByRole('dialog', { name: 'Menu' });
    await menu.getByRole('tab', { name: 'Account' }).tap();
    await menu.getByRole('button', { name: 'Security' }).tap();
    await page.getByRole('switch', { name: 'Two-Factor Authentication' }).tap();

    // the verify sheet: the mobile placeholder and "Submit", no desktop label
    const verify = page.getByRole('dialog', { name: 'Verify your identity' });
    await verify.waitFor(SOON);
    const field = verify.getByPlaceholder('Type password here...');
    expect(await verify.getByRole('button', { name: 'Submit' }).count()).toBe(1);
    expect(await verify.getByRole('button', { name: 'Verify' }).count()).toBe(0);
    await field.fill(`${account.password} `);
    await verify.getByRole('button', { name: 'Submit' }).tap();
    await verify.getByText(WRONG_PASSWORD_TEXT).waitFor(SOON);
    await verify.getByRole('button', { name: 'Forgot password?' }).tap();

    const recovery = page.getByRole('dialog', { name: /^(Account recovery|Create a new password|Account Recovery Done)$/ });
    await expect.poll(() => recovery.getAttribute('aria-label'), SOON).toBe('Account recovery');
    expect(await recovery.getByLabel('Your Seed Phrase').getAttribute('rows')).toBe('5');
    await recovery.getByLabel('Your Seed Phrase').fill(phrase);
    await recovery.getByRole('button', { name: 'Submit' }).tap();
    await expect.poll(() => recovery.getAttribute('aria-label'), SOON).toBe('Create a new password');

    // the tip opens above the recovery sheet; a tap on its backdrop closes the tip alone
    await recovery.getByRole('button', { name: 'Password tip' }).tap();
    const tip = page.getByRole('dialog', { name: 'Password tip' });
    await expect.poll(() => tip.innerText(), SOON).toContain('Strong password must contain:');
    await page.touchscreen.tap(PHONE.viewport.width / 2, 20);
    await expect.poll(() => tip.count(), SOON).toBe(0);
    expect(await recovery.count()).toBe(1);

    await recovery.getByLabel('Password', { exact: true }).fill(NEW_PASSWORD);
    await recovery.getByLabel('Confirm').fill(NEW_PASSWORD);
    await recovery.getByRole('button', { name: 'Set password' }).tap();
    await expect.poll(() => recovery.getAttribute('aria-label'), SOON).toBe('Account Recovery Done');
    // closes by itself after three seconds
    await expect.poll(() => recovery.count(), SOON).toBe(0);

    const stored = await page.evaluate(() => localStorage.getItem('velmor-phrases'));
    expect(await decryptSeedPhrase(stored!, NEW_PASSWORD)).toBe(phrase);
    expect(errors).toEqual([]);
    await context.close();
  }, 90_000);

  it('deletes the account through the deletion sheets and the verify sheet', async () => {
    const account = await createAccount(url());
    const context = await journey.browser.newContext(PHONE);
    const page = await context.newPage();
    await storeSession(page, url(), account);
    await page.goto(`${url()}/app/mailbox/inbox`);

    await page.getByRole('button', { name: 'Menu' }).tap();
    const menu = page.getByRole('dialog', { name: 'Menu' });
    await menu.getByRole('tab', { name: 'Account' }).tap();
    await menu.getByRole('button', { name: 'Settings' }).tap();
    await page.getByRole('navigation', { name: 'Settings sections' }).getByRole('button', { name: 'Account' }).tap();
    await page.getByRole('button', { name: 'Delete', exact: true }).tap();

    const first = page.getByRole('dialog', { name: 'Delete Velmor Email account' });
    await first.waitFor(SOON);
    await first.getByRole('button', { name: 'Delete', exact: true }).tap();
    const verify = page.getByRole('dialog', { name: 'Verify your identity' });
    await verify.waitFor(SOON);
    await verify.getByPlaceholder('Type password here...').fill(account.password);
    await verify.getByRole('button', { name: 'Submit' }).tap();
    const confirm = page.getByRole('dialog', { name: 'Account deleting' });
    await confirm.waitFor(SOON);
    await confirm.getByRole('button', { name: 'Delete my account' }).tap();

    await expect.poll(() => pathOf(page), SOON).toBe('/auth/deleted');
    await expect.poll(() => page.getByRole('heading', { name: 'Your account is deleted' }).count(), SOON).toBe(1);
    expect((await api(url(), 'POST', '/auth/sign-in', { body: { username: account.username, password: hashSHA256(account.password) } })).status).toBe(401);
    await context.close();
  }, 90_000);
});

describe('the encrypted-content page on a phone', () => {
  it('unlocks a password message, reads it and sends a reply', async () => {
    const sender = await createAccount(url());
    const outsider = `${sender.username}-phone@example.org`;
    const subject = 'Key under the mat';
    const expiredAt = new Date(Date.now() + 86_400_000).toISOString().replace(/\.\d+Z$/, 'Z');
    await seedPasswordMessage(url(), sender, [outsider], { subject, html: '<p>The spare key is under the mat</p>', password: 'mat-42', hint: 'where we hide it', expiredAt });
    const [token] = linkTokensFor(journey, outsider);
    const { context, page, errors } = await openPhone(`/encrypted-content/${token}`);

    // the phone header has "Sign in" only; the card asks for the password with the mobile placeholder
    const card = page.getByRole('region', { name: 'Unlock message' });
    await card.waitFor(SOON);
    const header = page.locator('.encrypted-header');
    expect(await header.getByRole('link', { name: 'Sign in' }).count()).toBe(1);
    expect(await header.getByRole('link', { name: 'Create a free account' }).count()).toBe(0);
    const password = card.getByLabel('Password', { exact: true });
    expect(await password.getAttribute('placeholder')).toBe('Type password here...');
    expect(await card.getByLabel('Password hint').inputValue()).toBe('where we hide it');
    await saveScreenshot(page, 'mobile-encrypted-unlock');

    await card.getByRole('button', { name: 'Submit' }).tap();
    await card.getByText('The field cannot be empty').waitFor(SOON);
    await password.fill('not-it');
    await card.getByRole('button', { name: 'Submit' }).tap();
    await card.getByText(WRONG_PASSWORD_TEXT).waitFor(SOON);
    await password.fill('mat-42');
    await card.getByRole('button', { name: 'Submit' }).tap();

    // the message, without the desktop back arrow
    const message = page.getByRole('region', { name: 'Message' });
    await message.waitFor(SOON);
    expect(await message.getByRole('heading', { level: 1 }).innerText()).toBe(subject);
    await expect.poll(async () => (await bodyTexts(page)).join('|'), SOON).toContain('The spare key is under the mat');
    expect(await message.getByRole('button', { name: 'Back' }).count()).toBe(0);
    await saveScreenshot(page, 'mobile-encrypted-message');

    // the reply goes to the sender only, from the link's recipient
    await message.getByRole('button', { name: 'Reply', exact: true }).tap();
    const reply = page.locator('form[aria-label="Reply composer"]');
    await editorReady(page);
    await reply.locator('.jodit-wysiwyg').pressSequentially('Found it, thanks');
    await reply.locator('button[title="Send message"]').tap();
    const sent = page.getByRole('region', { name: 'Message sent' });
    await sent.waitFor(SENT);
    await sent.getByRole('button', { name: 'Back to message' }).tap();
    await message.waitFor(SOON);

    const answer = await arrived(url(), sender, 'INBOX', subject);
    expect(answer.from.address).toBe(outsider);
    expect(htmlOf(answer)).toContain('Found it, thanks');
    expect(errors).toEqual([]);
    await context.close();
  }, 120_000);

  it('shows the expired card as one paragraph without the foot links', async () => {
    const sender = await createAccount(url());
    const outsider = `${sender.username}-late@example.org`;
    // The service takes only future expiries: a near one, then wait for it to pass.
    const expiredAt = new Date(Date.now() + 2_000).toISOString().replace(/\.\d+Z$/, 'Z');
    await seedPasswordMessage(url(), sender, [outsider], { subject: 'Late', html: '<p>late</p>', password: 'pw', hint: '', expiredAt });
    const [token] = linkTokensFor(journey, outsider);
    await new Promise((resolve) => setTimeout(resolve, 3_000));
    const { context, page } = await openPhone(`/encrypted-content/${token}`);
    const card = page.getByRole('region', { name: 'Message is expired' });
    await card.waitFor(SOON);
    expect(await card.locator('p').innerText()).toBe(
      'The expiration date of this message has passed, but with Velmor Mail account you will be able to ensure the privacy of all your messages.',
    );
    expect(await page.getByRole('link', { name: /Terms/ }).count()).toBe(0);
    await context.close();
  }, 60_000);
});
