import { describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { hashSHA256 } from '../../client/crypto/hash';
import { api, createAccount, storeSession, type Account } from './support/account';
import { collectPageErrors, newPhoneContext, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { rowSubjects } from './support/mail';
import { buyShortAddress, freshShortName, setSubscriptionEnd } from './support/shortAddress';
import { totp } from './support/totp';
import { signInWithPassword } from './support/ui';

const journey = useServiceAndBrowser();
// The machine is busy and the sheets slide in.
const SOON = { timeout: 15_000 };

const path = (page: Page) => new URL(page.url()).pathname;
const menu = (page: Page) => page.getByRole('dialog', { name: 'Menu' });
const settings = (page: Page) => page.getByRole('dialog', { name: 'Settings' });
// The service's 4xx answers (a taken name, a wrong code) are reported by the browser.
const realErrors = (errors: string[]) => errors.filter((error) => !error.startsWith('Failed to load resource'));

/** A phone signed in as `account`, at the inbox once the start-up loader has gone. */
async function phoneAt(account: Account): Promise<{ context: BrowserContext; page: Page; errors: string[] }> {
  const context = await newPhoneContext(journey.browser);
  const page = await context.newPage();
  const errors = collectPageErrors(page);
  await storeSession(page, journey.server.url, account);
  await page.goto(`${journey.server.url}/app/mailbox/inbox`);
  await page.getByTestId('app-loader').waitFor({ state: 'detached', ...SOON });
  return { context, page, errors };
}

async function openMenuTab(page: Page, tab: 'Aliases' | 'Account') {
  await page.getByRole('button', { name: 'Menu' }).click();
  await menu(page).getByRole('tab', { name: tab }).click();
}

/** From the menu's Account tab into the settings sheet, at its menu or at the security section. */
async function openSettings(page: Page, entry: 'Settings' | 'Security' = 'Settings') {
  await openMenuTab(page, 'Account');
  await menu(page).getByRole('list', { name: 'Account' }).getByRole('button', { name: entry }).click();
  await settings(page).waitFor(SOON);
}

const section = (page: Page, name: string) =>
  settings(page).getByRole('navigation', { name: 'Settings sections' }).getByRole('button', { name }).click();

async function profileOf(account: Account) {
  return (
    await api<{ timezone?: string; timezoneAuto: boolean; required2fa: boolean }>(journey.server.url, 'GET', '/users/profile', {
      token: account.accessToken,
    })
  ).data;
}

async function sendTo(from: Account, address: string, subject: string) {
  const { status } = await api(journey.server.url, 'POST', '/messages/submit', {
    token: from.accessToken,
    body: { from: { address: from.address, name: from.username }, to: [{ address, name: '' }], cc: [], bcc: [], subject, html: '<p>Hi</p>', attachments: [], captcha: '' },
  });
  expect(status).toBe(200);
}

describe('aliases on a phone', () => {
  it('creates an alias from the menu through the two-step sheet and filters the inbox by it', async () => {
    const url = journey.server.url;
    const [account, sender] = await Promise.all([createAccount(url), createAccount(url)]);
    const { context, page, errors } = await phoneAt(account);

    await openMenuTab(page, 'Aliases');
    const aliases = menu(page).getByRole('list', { name: 'Aliases' });
    expect(await aliases.getByRole('button').allInnerTexts()).toEqual(['All aliases enabled', 'Create alias']);
    await aliases.getByRole('button', { name: 'Create alias' }).click();
    await expect.poll(() => menu(page).count(), SOON).toBe(0);

    // password step: checked only on submit; no "Cancel" on a sheet, "Forgot password?" is a button
    const verify = page.getByRole('dialog', { name: 'Verify with password' });
    await verify.waitFor(SOON);
    expect(await verify.getByText('Step 1 of 2').count()).toBe(1);
    expect(await verify.getByRole('button', { name: 'Cancel' }).count()).toBe(0);
    expect(await verify.getByRole('button', { name: 'Forgot password?' }).count()).toBe(1);
    await verify.getByLabel('Account password').fill('x');
    await verify.getByLabel('Account password').fill('');
    expect(await verify.getByText('The field cannot be empty').count()).toBe(0);
    await verify.getByRole('button', { name: 'Verify' }).click();
    await expect.poll(() => verify.getByText('The field cannot be empty').count(), SOON).toBe(1);
    await verify.getByLabel('Account password').fill(`${account.password}-wrong`);
    await verify.getByRole('button', { name: 'Verify' }).click();
    await expect.poll(() => verify.getByText('Wrong account password').count(), SOON).toBe(1);
    await verify.getByLabel('Account password').fill(account.password);
    await verify.getByRole('button', { name: 'Verify' }).click();

    // alias step
    const create = page.getByRole('dialog', { name: 'Create alias' });
    await create.waitFor(SOON);
    expect(await create.getByText('Step 2 of 2').count()).toBe(1);
    expect(await create.getByText('0/10 used').count()).toBe(1);
    await saveScreenshot(page, 'mobile-alias-sheet');
    await create.getByRole('button', { name: 'Create' }).click();
    await expect.poll(() => create.getByText('Username is required!').count(), SOON).toBe(1);
    expect(await create.getByText('Name is required!', { exact: true }).count()).toBe(1);
    const username = `m${account.username.slice(1, 9)}`;
    await create.getByPlaceholder('Type your alias...').fill(username.toUpperCase());
    expect(await create.getByPlaceholder('Type your alias...').inputValue()).toBe(username);
    await create.getByPlaceholder('Type alias name...').fill('Phone Alias');
    await create.getByRole('button', { name: 'Create' }).click();
    await expect.poll(() => page.getByText('New alias has been created').count(), SOON).toBe(1);
    await expect.poll(() => create.count(), SOON).toBe(0);

    // mail to the alias and to the main address; the alias filter keeps only the alias's
    const aliasAddress = `${username}@velmor.test`;
    await sendTo(sender, aliasAddress, 'For the alias');
    await sendTo(sender, account.address, 'For the main address');
    await expect.poll(() => rowSubjects(page).then((subjects) => subjects.sort()), { timeout: 30_000 }).toEqual([
      'For the alias',
      'For the main address',
    ]);

    await openMenuTab(page, 'Aliases');
    expect(await aliases.getByRole('button').allInnerTexts()).toEqual(['All aliases enabled', username, 'Create alias']);
    // every alias row carries a mask
    expect(await aliases.getByRole('button', { name: username }).locator('svg').count()).toBe(1);
    await saveScreenshot(page, 'mobile-menu-aliases');
    await aliases.getByRole('button', { name: username }).click();
    await expect.poll(() => menu(page).count(), SOON).toBe(0);
    await expect.poll(() => rowSubjects(page), SOON).toEqual(['For the alias']);

    // the tick follows the choice; "All aliases enabled" clears it
    await openMenuTab(page, 'Aliases');
    expect(await aliases.getByRole('button', { name: username }).getAttribute('aria-pressed')).toBe('true');
    await aliases.getByRole('button', { name: 'All aliases enabled' }).click();
    await expect.poll(() => rowSubjects(page).then((subjects) => subjects.length), SOON).toBe(2);

    // a second alias in the same session starts at step 2: the password is held
    await openMenuTab(page, 'Aliases');
    await aliases.getByRole('button', { name: 'Create alias' }).click();
    await expect.poll(() => page.getByRole('dialog', { name: 'Create alias' }).getByText('Step 2 of 2').count(), SOON).toBe(1);
    expect(await page.getByText('1/10 used').count()).toBe(1);
    expect(realErrors(errors)).toEqual([]);
    await context.close();
  }, 120_000);
});

describe('settings on a phone', () => {
  it('opens on the menu alone, goes into a section and back, and picks a time zone in its own sheet', async () => {
    const account = await createAccount(journey.server.url);
    const { context, page, errors } = await phoneAt(account);
    await openSettings(page);

    const nav = settings(page).getByRole('navigation', { name: 'Settings sections' });
    expect(await nav.locator('.settings-menu-row > span:first-child').allInnerTexts()).toEqual([
      'Account',
      'Date & Time',
      'Security',
      'Active Sessions',
      'Addresses & Aliases',
      'Autoreply',
    ]);
    expect(await nav.getByRole('button', { name: 'Log out' }).count()).toBe(1);
    expect(await settings(page).locator('.settings-content').count()).toBe(0);
    await saveScreenshot(page, 'mobile-settings');

    await section(page, 'Account');
    await expect.poll(() => settings(page).getByRole('heading', { name: 'Account', exact: true }).count(), SOON).toBe(1);
    expect(await nav.count()).toBe(0);
    // the account section on phones leaves date and time to its own section
    expect(await settings(page).getByText('Time format').count()).toBe(0);
    await settings(page).getByRole('button', { name: 'Back' }).click();
    await expect.poll(() => nav.count(), SOON).toBe(1);

    await section(page, 'Addresses & Aliases');
    await expect.poll(() => settings(page).getByText('Create & manage aliases').count(), SOON).toBe(1);
    expect(await settings(page).getByRole('button', { name: 'Create', exact: true }).count()).toBe(1);
    await settings(page).getByRole('button', { name: 'Back' }).click();

    // date and time: the manual zone is chosen in a sheet of its own
    await section(page, 'Date & Time');
    const automatic = settings(page).getByRole('switch', { name: 'Set timezone automatically' });
    await automatic.waitFor(SOON);
    if ((await automatic.getAttribute('aria-checked')) === 'true') {
      await automatic.click();
      await expect.poll(() => automatic.getAttribute('aria-checked'), SOON).toBe('false');
    }
    await settings(page).getByRole('button', { name: 'Time zone' }).click();
    const zones = page.getByRole('dialog', { name: 'Choose time zone manually' });
    await zones.waitFor(SOON);
    const browserZone = await page.evaluate(() => Intl.DateTimeFormat().resolvedOptions().timeZone);
    // the browser's own group comes first, set apart by a rule
    const first = zones.getByRole('list', { name: 'Time zones' }).getByRole('button').first();
    expect(await first.innerText()).toMatch(/^UTC [+-]\d\d:\d\d\n\(.+\)$/);
    expect(await zones.getByRole('separator').count()).toBe(1);
    await zones.getByRole('button', { name: /Japan Standard Time/ }).click();
    await expect.poll(() => zones.count(), SOON).toBe(0);
    await expect.poll(async () => (await profileOf(account)).timezone ?? '', SOON).toMatch(/^Asia\//);
    await expect.poll(() => settings(page).getByRole('button', { name: 'Time zone' }).innerText(), SOON).toContain(
      '(GMT+09:00) Japan Standard Time/',
    );
    // the highlighted row follows the profile; the first row goes back to the browser's zone
    await settings(page).getByRole('button', { name: 'Time zone' }).click();
    await zones.waitFor(SOON);
    expect(await zones.getByRole('button', { pressed: true }).innerText()).toContain('Japan Standard Time');
    await first.click();
    await expect.poll(async () => (await profileOf(account)).timezone, SOON).toBe(browserZone);

    // "Back" of the menu closes the settings
    await settings(page).getByRole('button', { name: 'Back' }).click();
    await settings(page).getByRole('navigation', { name: 'Settings sections' }).getByRole('button', { name: 'Back' }).click();
    await expect.poll(() => settings(page).count(), SOON).toBe(0);
    expect(realErrors(errors)).toEqual([]);
    await context.close();
  }, 120_000);

  it('sets the autoreply stop date in a sheet as local midnight and searches the "From:" addresses', async () => {
    const account = await createAccount(journey.server.url);
    const { context, page, errors } = await phoneAt(account);
    await openSettings(page);
    await section(page, 'Autoreply');
    await settings(page).getByRole('button', { name: 'Set up' }).click();
    await expect.poll(() => settings(page).getByRole('heading', { name: 'Set autoreply', exact: true }).count(), SOON).toBe(1);

    await settings(page).getByRole('button', { name: 'Stop at' }).click();
    const sheet = page.getByRole('dialog', { name: 'Stop at' });
    await sheet.waitFor(SOON);
    await sheet.getByRole('button', { name: 'Next month' }).click();
    const now = new Date();
    const chosen = new Date(now.getFullYear(), now.getMonth() + 1, 15);
    const dayName = chosen.toLocaleDateString('en-GB', { day: 'numeric', month: 'long', year: 'numeric' });
    await sheet.getByRole('button', { name: dayName, exact: true }).click();
    const written = chosen.toLocaleDateString('en-GB', { weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' });
    expect(await sheet.innerText()).toContain(written.replace(/^(\w+) /, '$1, '));
    await sheet.getByRole('button', { name: 'Set date' }).click();
    await expect.poll(() => sheet.count(), SOON).toBe(0);
    const shortDay = `15 ${chosen.toLocaleDateString('en-GB', { month: 'short' }).slice(0, 3)} ${chosen.getFullYear()}`;
    expect(await settings(page).getByRole('button', { name: 'Stop at' }).innerText()).toBe(shortDay);

    // "From:" with a search that hides the "All Aliases" row
    expect(await settings(page).getByText('From:', { exact: true }).count()).toBe(1);
    await settings(page).getByText('From:', { exact: true }).locator('..').getByRole('button').click();
    const options = settings(page).getByRole('listbox').getByRole('option');
    await settings(page).getByRole('searchbox', { name: 'From' }).fill(account.username.slice(0, 6).toUpperCase());
    await expect.poll(() => options.count(), SOON).toBe(1);
    expect(await options.innerText()).toContain(account.address);
    await settings(page).getByRole('searchbox', { name: 'From' }).fill('nobody-here');
    await expect.poll(() => options.count(), SOON).toBe(0);

    await settings(page).getByRole('textbox', { name: 'Autoreply message' }).click();
    await page.keyboard.type('Away until the fifteenth');
    await settings(page).getByPlaceholder('Type subject of the autoreply email here...').click();
    await settings(page).getByRole('button', { name: 'Set up autoreply' }).click();
    await expect.poll(() => settings(page).getByRole('heading', { name: 'Autoreply', exact: true }).count(), SOON).toBe(1);
    const { data } = await api<{ end: string; subject: string }>(journey.server.url, 'GET', '/autoreplies', { token: account.accessToken });
    expect(new Date(data.end).toISOString()).toBe(chosen.toISOString());
    expect(data.subject).toBe('Autoreply');
    expect(realErrors(errors)).toEqual([]);
    await context.close();
  }, 120_000);
});

describe('security on a phone', () => {
  it('sets up two-factor with the copied key, ends a session from its sheet, and signs in again with the code', async () => {
    const account = await createAccount(journey.server.url);
    // a second session of the same account
    await api(journey.server.url, 'POST', '/auth/sign-in', { body: { username: account.username, password: hashSHA256(account.password) } });
    const { context, page, errors } = await phoneAt(account);
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);

    await openSettings(page, 'Security');
    await settings(page).getByRole('button', { name: 'What is 2FA' }).click();
    const tip = page.getByRole('dialog', { name: 'What is 2FA' });
    await tip.getByRole('button', { name: 'Got it!' }).click();
    await expect.poll(() => tip.count(), SOON).toBe(0);

    await settings(page).getByRole('switch', { name: 'Two-Factor Authentication' }).click();
    const verify = page.getByRole('dialog', { name: 'Verify your identity' });
    await verify.getByLabel('Account password').fill(account.password);
    await verify.getByRole('button', { name: 'Submit' }).click();
    const setup = page.getByRole('dialog', { name: 'Turn on 2FA' });
    await setup.waitFor(SOON);
    expect(await setup.innerText()).toContain('Copy this key and paste it into the chosen app.');
    await setup.getByRole('button', { name: 'Copy key' }).click();
    await expect.poll(() => page.getByText('Key copied to clipboard').count(), SOON).toBe(1);
    const secret = await page.evaluate(() => navigator.clipboard.readText());
    expect(await setup.locator('code').innerText()).toBe(secret);
    expect(await setup.getByRole('img').count()).toBe(0);
    await setup.getByRole('button', { name: 'Submit' }).click();
    const code = page.getByRole('dialog', { name: 'Verify code' });
    await code.getByRole('group', { name: 'Verification code' }).getByRole('textbox').first().click();
    await page.keyboard.type(totp(secret));
    await code.getByRole('button', { name: 'Submit' }).click();
    const done = page.getByRole('dialog', { name: '2FA is enabled' });
    await done.waitFor(SOON);
    expect(await done.getByRole('link', { name: 'Learn more about 2FA.' }).count()).toBe(1);
    await done.getByRole('button', { name: 'Close' }).click();
    await expect.poll(() => settings(page).getByRole('switch', { name: 'Two-Factor Authentication' }).getAttribute('aria-checked'), SOON).toBe('true');
    expect((await profileOf(account)).required2fa).toBe(true);

    // sessions: a row opens its sheet; the other session ends there
    await settings(page).getByRole('button', { name: 'Back' }).click();
    await section(page, 'Active Sessions');
    const others = settings(page).getByRole('table', { name: 'Other active sessions' }).getByRole('row');
    await expect.poll(() => others.count(), SOON).toBe(1);
    await others.first().click();
    const details = page.getByRole('dialog', { name: 'Active session' });
    await details.waitFor(SOON);
    const detailText = await details.innerText();
    for (const term of ['Device', 'Application', 'Location', 'Last login']) expect(detailText).toContain(term);
    await details.getByRole('button', { name: 'End session' }).click();
    await expect.poll(() => details.count(), SOON).toBe(0);
    await expect.poll(() => settings(page).getByText('No other active sessions').count(), SOON).toBe(1);

    // out through the menu's "Log out", and in again with the code
    await settings(page).getByRole('button', { name: 'Back' }).click();
    await settings(page).getByRole('button', { name: 'Log out' }).click();
    await expect.poll(() => path(page), SOON).toBe('/auth/sign-in');
    await signInWithPassword(page, account.username, account.password);
    await page.getByRole('radio', { name: /Code from Authenticator/ }).waitFor(SOON);
    await page.getByRole('button', { name: 'Continue' }).click();
    // enabling spent the current step
    await page.keyboard.type(totp(secret, 1));
    await page.getByRole('button', { name: 'Sign in', exact: true }).click();
    await expect.poll(() => path(page).startsWith('/mailbox/'), SOON).toBe(true);
    expect(realErrors(errors)).toEqual([]);
    await context.close();
  }, 120_000);
});

describe('short-address notices on a phone', () => {
  it('announces an expiring address in a sheet, and a lapsed one until told never to again', async () => {
    const account = await createAccount(journey.server.url);
    const name = freshShortName();
    await buyShortAddress(journey, account, name);
    const address = `${name}@velmor.test`;

    setSubscriptionEnd(journey, name, 7);
    const { context, page, errors } = await phoneAt(account);
    const expiring = page.getByRole('dialog', { name: 'Short address expires in 7 days' });
    await expiring.waitFor(SOON);
    expect(await expiring.innerText()).toContain(
      `${address} address subscription expires soon. Renew now to keep your address active — otherwise, it will be blocked and permanently lost.`,
    );
    expect(await expiring.getByRole('checkbox').count()).toBe(0);
    expect(await expiring.getByRole('button').allInnerTexts()).toEqual(['Renew subscription', 'Close']);
    await saveScreenshot(page, 'mobile-short-address-expiring');
    await expiring.getByRole('button', { name: 'Close' }).click();
    await expect.poll(() => expiring.count(), SOON).toBe(0);

    setSubscriptionEnd(journey, name, -3);
    await page.reload();
    const lapsed = page.getByRole('dialog', { name: 'Short address is deactivated' });
    await lapsed.waitFor(SOON);
    expect(await lapsed.innerText()).toContain(`${address} is deactivated. You have 27 days to renew`);
    expect(await lapsed.getByRole('button').allInnerTexts()).toEqual(['Get address back', 'Close']);
    await lapsed.getByRole('checkbox', { name: 'Never show me this suggestion again' }).check();
    await lapsed.getByRole('button', { name: 'Close' }).click();
    await expect.poll(() => lapsed.count(), SOON).toBe(0);

    await page.reload();
    await page.getByTestId('app-loader').waitFor({ state: 'detached', ...SOON });
    await page.waitForTimeout(1500);
    expect(await lapsed.count()).toBe(0);
    expect(realErrors(errors)).toEqual([]);
    await context.close();
  }, 90_000);
});
