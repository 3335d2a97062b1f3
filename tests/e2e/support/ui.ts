// Screen steps shared by journeys: sign-up, sign-in, the password prompts and the settings sections.
import { readFile } from 'node:fs/promises';
import { expect } from 'vitest';
import type { Page } from 'playwright-core';
import { storeSession, type Account } from './account';
import type { Journey } from './journey';

const SOON = { timeout: 10_000 };

export const submit = (page: Page) => page.getByRole('button', { name: 'Submit' }).click();

/** Name, address and password steps of sign-up, ending on the phrase step's view panel. */
export async function reachPhraseStep(
  page: Page,
  username: string,
  password: string,
  { firstName = 'First', lastName = '' } = {},
) {
  await page.getByLabel('First name').fill(firstName);
  await page.getByLabel('Last name').fill(lastName);
  await submit(page);
  await page.getByLabel('Your mail address').fill(username);
  await submit(page);
  await page.getByLabel('Password', { exact: true }).fill(password);
  await page.getByLabel('Confirm').fill(password);
  await submit(page);
  await expect.poll(() => page.getByRole('button', { name: 'Download & Proceed' }).count(), SOON).toBe(1);
}

/** The words of the phrase step's badges, in order. */
export async function shownPhrase(page: Page): Promise<string> {
  const words = await page.getByRole('list', { name: 'Your Seed Phrase' }).getByRole('listitem').allInnerTexts();
  return words.map((badge) => badge.split(/\s+/).at(-1)).join(' ');
}

/** Presses "Download & Proceed" (or Enter) and gives the saved file's name and content. */
export async function downloadAndProceed(page: Page, press = () => page.getByRole('button', { name: 'Download & Proceed' }).click()) {
  const [download] = await Promise.all([page.waitForEvent('download', SOON), press()]);
  return { name: download.suggestedFilename(), content: await readFile((await download.path())!, 'utf8') };
}

/** A page of its own context, signed in as `account`, opened at the inbox. */
export async function signedInPage(journey: Journey, account: Account): Promise<Page> {
  const page = await (await journey.browser.newContext()).newPage();
  await storeSession(page, journey.server.url, account);
  await page.goto(`${journey.server.url}/app/mailbox/inbox`);
  return page;
}

/** The name and password steps of the sign-in page. */
export async function signInWithPassword(page: Page, username: string, password: string) {
  await page.getByLabel('Email address').fill(username);
  await submit(page);
  await page.getByLabel('Your password').fill(password);
  await page.getByRole('button', { name: 'Sign In', exact: true }).click();
}

/** Answers the secure-mode prompt ("Enter your password") with the account password. */
export async function unlockSecureMode(page: Page, password: string) {
  const prompt = page.getByRole('dialog', { name: 'Enter your password' });
  await prompt.waitFor(SOON);
  await prompt.getByLabel('Account password').fill(password);
  await prompt.getByRole('button', { name: 'Verify' }).click();
}

/** Fills the composer's password or file protection dialog and sends. */
export async function fillPasswordDialog(page: Page, name: string, password: string, hint: string) {
  const dialog = page.getByRole('dialog', { name });
  await dialog.waitFor(SOON);
  await dialog.getByPlaceholder('Enter password', { exact: true }).fill(password);
  await dialog.getByPlaceholder('Enter password hint').fill(hint);
  await dialog.getByRole('button', { name: 'Send', exact: true }).click();
  return dialog;
}

/** Types into the search box letter by letter, as a person would. */
export async function typeSearch(page: Page, text: string) {
  const input = page.getByRole('searchbox', { name: 'Search' });
  await input.fill('');
  await input.pressSequentially(text, { delay: 60 });
}

/** Opens the settings dialog from the profile menu at the named section. */
export async function openSettings(page: Page, section?: string) {
  await page.getByRole('button', { name: 'Profile menu' }).click();
  await page.getByRole('dialog', { name: 'Profile menu' }).getByRole('button', { name: 'Settings' }).click();
  if (section) await page.getByRole('navigation', { name: 'Settings sections' }).getByRole('button', { name: section }).click();
}

/** The phrase step of the recovery page, then the new password step. */
export async function enterPhraseAndPassword(page: Page, phrase: string, password: string) {
  await page.getByLabel('Your Seed Phrase').fill(phrase);
  await submit(page);
  await page.getByLabel('Password', { exact: true }).fill(password);
  await page.getByLabel('Confirm').fill(password);
  await page.getByRole('button', { name: 'Set password' }).click();
}

export async function logOut(page: Page) {
  await page.getByRole('button', { name: 'Profile menu' }).click();
  await page.getByRole('dialog', { name: 'Profile menu' }).getByRole('button', { name: 'Logout' }).click();
  await expect.poll(() => new URL(page.url()).pathname, SOON).toBe('/auth/sign-in');
}
