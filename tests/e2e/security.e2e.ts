import { describe, expect, it } from 'vitest';
import type { Page, Request } from 'playwright-core';
import { api, createAccount, type Account } from './support/account';
import { collectPageErrors, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { totp } from './support/totp';
import { logOut, openSettings, signedInPage, signInWithPassword } from './support/ui';

const journey = useServiceAndBrowser();
const SOON = { timeout: 10_000 };

/** A six-digit code no nearby time step produces. */
function wrongCode(secret: string): string {
  const near = new Set([-1, 0, 1, 2].map((ahead) => totp(secret, ahead)));
  return ['000000', '111111', '222222'].find((code) => !near.has(code))!;
}

async function profileOf(account: Account) {
  const { data } = await api<{ required2fa: boolean; authenticatorApp?: string }>(journey.server.url, 'GET', '/users/profile', {
    token: account.accessToken,
  });
  return data;
}

const twoFactorSwitch = (page: Page) => page.getByRole('switch', { name: 'Two-Factor Authentication' });
const isOn = (page: Page) => twoFactorSwitch(page).getAttribute('aria-checked');
const verifyDialog = (page: Page) => page.getByRole('dialog', { name: 'Verify your identity' });

async function verifyWith(page: Page, password: string) {
  await verifyDialog(page).getByLabel('Account password').fill(password);
  await verifyDialog(page).getByRole('button', { name: 'Verify' }).click();
}

describe('two-factor authentication on the Security page', () => {
  it('asks for the password, sets up with the QR code and the code, names the app, then sign-in needs the code', async () => {
    const account = await createAccount(journey.server.url);
    const page = await signedInPage(journey, account);
    const errors = collectPageErrors(page);
    let setup: { qrcode: string; secret: string } | undefined;
    page.on('response', async (response) => {
      if (response.request().method() === 'POST' && response.url().endsWith('/v1/auth/2fa/totp')) setup = await response.json();
    });

    await openSettings(page, 'Security');
    await expect.poll(() => isOn(page), SOON).toBe('false');
    await twoFactorSwitch(page).click();
    await expect.poll(() => verifyDialog(page).getByText('To change verification method, you need to verify your access to the account.').count(), SOON).toBe(1);

    // A wrong password, and the right one with a trailing space: the dialog checks the text as typed.
    await verifyWith(page, 'not-the-password');
    await expect.poll(() => page.getByText('The password is incorrect. Please try again.').count(), SOON).toBe(1);
    await verifyWith(page, `${account.password} `);
    await expect.poll(() => page.getByText('The password is incorrect. Please try again.').count(), SOON).toBe(1);
    await saveScreenshot(page, 'security-verify-password');
    await verifyDialog(page).getByRole('button', { name: 'Cancel' }).click();
    expect(await verifyDialog(page).count()).toBe(0);
    expect(await isOn(page)).toBe('false');
    expect(setup).toBeUndefined();

    await twoFactorSwitch(page).click();
    await verifyWith(page, account.password);
    const dialog = page.getByRole('dialog', { name: 'Turn on 2FA' });
    await expect.poll(() => dialog.getByRole('img').count(), SOON).toBe(1);
    // the answer's body is read off the page's own handling
    await expect.poll(() => setup?.qrcode, SOON).toMatch(/^data:image\//);
    expect(await dialog.getByRole('img').getAttribute('src')).toBe(setup!.qrcode);
    await saveScreenshot(page, 'security-2fa-qr');
    await dialog.getByRole('button', { name: 'Submit' }).click();

    const codeDialog = page.getByRole('dialog', { name: 'Verify code' });
    const cells = codeDialog.getByRole('group', { name: 'Verification code' }).getByRole('textbox');
    await codeDialog.getByRole('button', { name: 'Submit' }).click();
    await expect.poll(() => codeDialog.getByText('This field cannot be empty').count(), SOON).toBe(1);
    await cells.first().click();
    await page.keyboard.type('123');
    await expect.poll(() => codeDialog.getByText('Must be exactly 6 characters').count(), SOON).toBe(1);
    // "Back" shows the same QR code again
    await codeDialog.getByRole('button', { name: 'Back' }).click();
    expect(await dialog.getByRole('img').getAttribute('src')).toBe(setup!.qrcode);
    await dialog.getByRole('button', { name: 'Submit' }).click();
    await cells.first().click();
    await page.keyboard.type(wrongCode(setup!.secret));
    await codeDialog.getByRole('button', { name: 'Submit' }).click();
    await expect.poll(() => codeDialog.getByText('Invalid code').count(), SOON).toBe(1);
    expect((await profileOf(account)).required2fa).toBe(false);

    await cells.first().click();
    await page.keyboard.type(totp(setup!.secret));
    await codeDialog.getByRole('button', { name: 'Submit' }).click();
    const done = page.getByRole('dialog', { name: '2-Factor Authentication is enabled' });
    await expect.poll(() => done.count(), SOON).toBe(1);
    await done.getByRole('button', { name: 'Got it' }).click();
    await expect.poll(() => isOn(page), SOON).toBe('true');
    expect((await profileOf(account)).required2fa).toBe(true);

    await page.getByPlaceholder('e.g. Google OTP').pressSequentially('Work phone');
    await expect.poll(async () => (await profileOf(account)).authenticatorApp, SOON).toBe('Work phone');
    await saveScreenshot(page, 'security-2fa-on');

    // Out through the profile menu and back in: the service now wants the code.
    await page.keyboard.press('Escape');
    await page.mouse.click(5, 5);
    await logOut(page);
    expect(await page.evaluate(() => localStorage.getItem('velmor-token'))).toBeNull();

    await signInWithPassword(page, account.username, account.password);
    await expect.poll(() => page.getByText('Code from Authenticator').count(), SOON).toBe(1);
    await page.getByRole('button', { name: 'Continue' }).click();
    // enabling spent the current step
    await page.keyboard.type(totp(setup!.secret, 1));
    await page.getByRole('button', { name: 'Sign in', exact: true }).click();
    await expect.poll(() => new URL(page.url()).pathname.includes('/mailbox/'), SOON).toBe(true);
    expect(errors.filter((error) => !/status of 4\d\d/.test(error))).toEqual([]);
    await page.context().close();
  });

  it('switches off with a signed request, after which secure mode skips the password', async () => {
    const account = await createAccount(journey.server.url);
    const started = await api<{ secret: string }>(journey.server.url, 'POST', '/auth/2fa/totp', { token: account.accessToken });
    await api(journey.server.url, 'PUT', '/auth/2fa/totp', { token: account.accessToken, body: { token: totp(started.data.secret) } });
    const page = await signedInPage(journey, account);
    const switchOffs: Request[] = [];
    page.on('request', (request) => {
      if (request.method() === 'DELETE' && request.url().endsWith('/v1/auth/2fa/totp')) switchOffs.push(request);
    });

    await openSettings(page, 'Security');
    await expect.poll(() => isOn(page), SOON).toBe('true');
    // "Forgot password?" trades the dialog for the recovery dialog and changes nothing.
    await twoFactorSwitch(page).click();
    await verifyDialog(page).getByRole('button', { name: 'Forgot password?' }).click();
    const recovery = page.getByRole('dialog', { name: 'Account recovery' });
    await expect.poll(() => recovery.count(), SOON).toBe(1);
    expect(await verifyDialog(page).count()).toBe(0);
    await recovery.getByRole('button', { name: 'Cancel' }).click();
    expect(await isOn(page)).toBe('true');

    await twoFactorSwitch(page).click();
    await verifyWith(page, account.password);
    await expect.poll(() => isOn(page), SOON).toBe('false');
    expect(switchOffs).toHaveLength(1);
    expect(switchOffs[0].postDataJSON()).toEqual({ username: account.username, signature: expect.stringMatching(/^0x[0-9a-f]{130}$/) });
    expect((await profileOf(account)).required2fa).toBe(false);
    expect(await page.getByPlaceholder('e.g. Google OTP').count()).toBe(0);

    // The password is held now: switching on goes straight to the setup, and closing it leaves 2FA off.
    await twoFactorSwitch(page).click();
    const dialog = page.getByRole('dialog', { name: 'Turn on 2FA' });
    await expect.poll(() => dialog.count(), SOON).toBe(1);
    expect(await verifyDialog(page).count()).toBe(0);
    await dialog.getByRole('button', { name: 'Close' }).click();
    expect(await isOn(page)).toBe('false');
    expect((await profileOf(account)).required2fa).toBe(false);
    await page.context().close();
  });
});

describe('profile menu and settings dialog', () => {
  it('copies the address, opens the settings at the account section, and closes on Back or a press outside', async () => {
    const account = await createAccount(journey.server.url);
    const page = await signedInPage(journey, account);
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    const inboxPath = () => new URL(page.url()).pathname;

    await page.getByRole('button', { name: 'Profile menu' }).click();
    const menu = page.getByRole('dialog', { name: 'Profile menu' });
    await expect.poll(() => menu.getByText(account.address).count(), SOON).toBe(1);
    expect(await menu.getByText('Journey User').count()).toBe(1);
    const copy = menu.getByRole('button', { name: 'Copy email address' });
    await saveScreenshot(page, 'profile-menu');
    await copy.click();
    await copy.click();
    await expect.poll(() => page.getByText('Email address copied to clipboard').count(), SOON).toBe(1);
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(account.address);
    // a tick for two seconds
    expect(await copy.getAttribute('data-copied')).toBe('true');
    await expect.poll(() => copy.getAttribute('data-copied'), SOON).toBe('false');

    await menu.getByRole('button', { name: 'Settings' }).click();
    expect(await menu.count()).toBe(0);
    const settings = page.getByRole('dialog', { name: 'Settings' });
    const sections = settings.getByRole('navigation', { name: 'Settings sections' }).getByRole('button');
    // date and time sit inside the account section on the desktop layout; the autoreply row shows its state once loaded
    await expect
      .poll(() => sections.allTextContents(), SOON)
      .toEqual(['Account', 'Security', 'Active Sessions', 'Addresses & Aliases', 'AutoreplyOff']);
    expect(await sections.first().getAttribute('aria-current')).toBe('page');
    await expect.poll(() => settings.getByText(account.address).count(), SOON).toBe(1);

    // Back closes the dialog and stays on the page.
    const path = inboxPath();
    await page.goBack();
    await expect.poll(() => settings.count(), SOON).toBe(0);
    expect(inboxPath()).toBe(path);

    await page.getByRole('button', { name: 'Profile menu' }).click();
    await menu.getByRole('button', { name: 'Settings' }).click();
    await settings.getByRole('button', { name: 'Active Sessions' }).click();
    await page.mouse.click(5, 5);
    await expect.poll(() => settings.count(), SOON).toBe(0);
    await page.context().close();
  });
});
