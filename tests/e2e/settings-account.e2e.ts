import { tz } from '@date-fns/tz';
import { format } from 'date-fns';
import { describe, expect, it } from 'vitest';
import type { Page, Request } from 'playwright-core';
import { hashSHA256 } from '../../client/crypto/hash';
import { decryptSeedPhrase } from '../../client/crypto/phraseKey';
import { api, createAccount, type Account } from './support/account';
import { collectPageErrors, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { signedInPage } from './support/ui';

const journey = useServiceAndBrowser();
const SOON = { timeout: 10_000 };

async function openSettings(page: Page) {
  await page.getByRole('button', { name: 'Profile menu' }).click();
  await page.getByRole('dialog', { name: 'Profile menu' }).getByRole('button', { name: 'Settings' }).click();
  await page.getByRole('navigation', { name: 'Settings sections' }).getByRole('button', { name: 'Account' }).click();
}

async function profileOf(account: Account) {
  const { data } = await api<{ name: string; timeFormat: string; timezoneAuto: boolean; timezone?: string }>(
    journey.server.url,
    'GET',
    '/users/profile',
    { token: account.accessToken },
  );
  return data;
}

function signIn(username: string, password: string) {
  return api<{ accessToken: string; encryptedSeedPhrase: string; sessionId: string }>(journey.server.url, 'POST', '/auth/sign-in', {
    body: { username, password: hashSHA256(password) },
  });
}

const profilePatches = (page: Page) => {
  const sent: Request[] = [];
  page.on('request', (request) => {
    if (request.method() === 'PATCH' && request.url().endsWith('/v1/users/profile')) sent.push(request);
  });
  return sent;
};

describe('account section', () => {
  it('refuses a hyphen in the visible name after half a second and saves letters of any script', async () => {
    const account = await createAccount(journey.server.url);
    const page = await signedInPage(journey, account);
    const errors = collectPageErrors(page);
    const patches = profilePatches(page);
    await openSettings(page);

    const field = page.getByLabel('Visible name');
    await expect.poll(() => field.inputValue(), SOON).toBe('Journey User');
    await field.fill('Anna-Maria');
    expect(await page.getByText('Sorry, only letters and numbers').count()).toBe(0);
    await expect.poll(() => page.getByText('Sorry, only letters and numbers').count(), SOON).toBe(1);
    await page.waitForTimeout(300);
    expect(patches).toEqual([]);
    await saveScreenshot(page, 'settings-name-refused');

    await field.fill('  Žofie Ødegård 2 ');
    await expect.poll(async () => (await profileOf(account)).name, SOON).toBe('Žofie Ødegård 2');
    // the browser reports its request in its own time, maybe after the service has answered
    await expect.poll(() => patches.length, SOON).toBe(1);
    expect(patches[0].postDataJSON()).toMatchObject({ name: 'Žofie Ødegård 2', timeFormat: expect.any(String), timezoneAuto: expect.any(Boolean) });
    expect(await page.getByText('Sorry, only letters and numbers').count()).toBe(0);
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it('changes the password: the old one fails, the new one signs in, other sessions end, the phrase is re-encrypted', async () => {
    const account = await createAccount(journey.server.url);
    const other = await signIn(account.username, account.password);
    expect(other.status).toBe(200);
    const page = await signedInPage(journey, account);
    const changes: Request[] = [];
    page.on('request', (request) => {
      if (request.method() === 'POST' && request.url().endsWith('/v1/auth/recovery')) changes.push(request);
    });
    await openSettings(page);
    // the session list is loaded with the dialog: the other session is counted
    await expect.poll(() => page.getByRole('navigation', { name: 'Settings sections' }).getByText('1', { exact: true }).count(), SOON).toBe(1);

    await page.getByRole('button', { name: 'Change password' }).click();
    const dialog = page.getByRole('dialog', { name: 'Change password' });
    await dialog.getByLabel('Current password').fill('not-my-password');
    await dialog.getByLabel('New password').fill('short');
    await expect.poll(() => dialog.getByText('Password is too short').count(), SOON).toBe(1);
    const newPassword = 'Fresh-Pass-42';
    await dialog.getByLabel('New password').fill(newPassword);
    await dialog.getByRole('button', { name: 'Change password' }).click();
    await expect.poll(() => dialog.getByText('Wrong password. Make sure you enter your current account password').count(), SOON).toBe(1);
    expect(changes).toEqual([]);

    await dialog.getByLabel('Current password').fill(account.password);
    await dialog.getByRole('button', { name: 'Change password' }).click();
    await expect.poll(() => page.getByText('Password has been changed successfully').count(), SOON).toBe(1);
    expect(await dialog.count()).toBe(0);
    expect(changes).toHaveLength(1);
    await saveScreenshot(page, 'settings-password-changed');

    expect((await signIn(account.username, account.password)).status).not.toBe(200);
    const again = await signIn(account.username, newPassword);
    expect(again.status).toBe(200);
    const stored = await page.evaluate(() => localStorage.getItem('velmor-phrases'));
    expect(stored).toBe(again.data.encryptedSeedPhrase);
    expect(stored).not.toBe(account.encryptedSeedPhrase);
    expect(await decryptSeedPhrase(stored!, newPassword)).toBe(await decryptSeedPhrase(account.encryptedSeedPhrase, account.password));
    // the other session is over, this one is not
    expect((await api(journey.server.url, 'GET', '/users/profile', { token: other.data.accessToken })).status).toBe(401);
    expect((await api(journey.server.url, 'GET', '/users/profile', { token: account.accessToken })).status).toBe(200);
    await page.context().close();
  });

  it('switches the time format and the automatic time zone', async () => {
    const account = await createAccount(journey.server.url);
    const page = await signedInPage(journey, account);
    const patches = profilePatches(page);
    await openSettings(page);

    const now = page.getByTestId('settings-current-date');
    await expect.poll(() => now.textContent(), SOON).toMatch(/^\d{2} \w{3} \d{4} at \d{2}:\d{2}:\d{2}$/);
    const tabs = page.getByRole('tablist', { name: 'Time format' });
    const initial = (await profileOf(account)).timeFormat;
    const other = initial === '12h' ? '24h' : '12h';
    await tabs.getByRole('tab', { name: other }).click();
    await expect.poll(async () => (await profileOf(account)).timeFormat, SOON).toBe(other);
    await expect.poll(() => tabs.getByRole('tab', { name: other }).getAttribute('aria-selected'), SOON).toBe('true');
    if (other === '12h') await expect.poll(() => now.textContent(), SOON).toMatch(/ at \d{1,2}:\d{2} (AM|PM)$/);
    await tabs.getByRole('tab', { name: '12h' }).click();
    await expect.poll(async () => (await profileOf(account)).timeFormat, SOON).toBe('12h');
    await expect.poll(() => now.textContent(), SOON).toMatch(/ at \d{1,2}:\d{2} (AM|PM)$/);
    await page.getByText('Location unavailable').waitFor(SOON);

    const browserZone = await page.evaluate(() => Intl.DateTimeFormat().resolvedOptions().timeZone);
    const autoSwitch = page.getByRole('switch', { name: 'Set timezone automatically' });
    const wasAuto = (await profileOf(account)).timezoneAuto;
    await autoSwitch.click();
    await expect.poll(async () => (await profileOf(account)).timezoneAuto, SOON).toBe(!wasAuto);
    expect(patches.at(-1)!.postDataJSON()).toMatchObject({ timezoneAuto: !wasAuto, timezone: browserZone, timeFormat: '12h' });

    // with automatic time zone off, a group is chosen from the list and its first city is stored
    if ((await profileOf(account)).timezoneAuto) await autoSwitch.click();
    await expect.poll(async () => (await profileOf(account)).timezoneAuto, SOON).toBe(false);
    await page.getByRole('button', { name: 'Time zone' }).click();
    // the group's first city in sorted order stands for it
    await page.getByRole('option', { name: '(GMT+09:00) Japan Standard Time/Chita' }).click();
    await expect.poll(async () => (await profileOf(account)).timezone, SOON).toBe('Asia/Chita');
    await expect.poll(() => page.getByRole('button', { name: 'Time zone' }).textContent(), SOON).toContain('(GMT+09:00) Japan Standard Time/Chita');
    // the clock follows the chosen zone (Chita is nine hours ahead of UTC all year)
    await expect.poll(() => now.textContent(), SOON).toMatch(new RegExp(`^${format(new Date(), 'dd LLL u', { in: tz('Asia/Chita') })} at `));
    await saveScreenshot(page, 'settings-date-time');
    await page.context().close();
  });
});
