import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { hashSHA256 } from '../../client/crypto/hash';
import { api, createAccount, storeSession, type Account } from './support/account';
import { collectPageErrors, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';

const journey = useServiceAndBrowser();
const SOON = { timeout: 10_000 };

const FIREFOX_WINDOWS = 'Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:128.0) Gecko/20100101 Firefox/128.0';
const SAFARI_IPHONE =
  'Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1';

/** Another sign-in of the account from a browser of the given user agent; answers the session id. */
async function signInFrom(account: Account, userAgent: string): Promise<string> {
  const response = await fetch(`${journey.server.url}/v1/auth/sign-in`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'User-Agent': userAgent },
    body: JSON.stringify({ username: account.username, password: hashSHA256(account.password) }),
  });
  expect(response.status).toBe(200);
  return ((await response.json()) as { sessionId: string }).sessionId;
}

async function sessionIds(account: Account): Promise<string[]> {
  const { data } = await api<{ sessions: { id: string }[] }>(journey.server.url, 'GET', '/auth/sessions', {
    token: account.accessToken,
  });
  return data.sessions.map((session) => session.id).sort();
}

async function openSettings(page: Page) {
  await page.getByRole('button', { name: 'Profile menu' }).click();
  await page.getByRole('dialog', { name: 'Profile menu' }).getByRole('button', { name: 'Settings' }).click();
}

const otherRows = (page: Page) => page.getByRole('table', { name: 'Other active sessions' }).getByRole('row').filter({ has: page.getByRole('cell') });

describe('active sessions', () => {
  it('lists the current and the other sessions, ends one, then all others, then the current one', async () => {
    const account = await createAccount(journey.server.url);
    const firefox = await signInFrom(account, FIREFOX_WINDOWS);
    const iphone = await signInFrom(account, SAFARI_IPHONE);
    const page = await (await journey.browser.newContext()).newPage();
    const errors = collectPageErrors(page);
    await storeSession(page, journey.server.url, account);
    await page.goto(`${journey.server.url}/app/mailbox/inbox`);

    await openSettings(page);
    const menuRow = page.getByRole('navigation', { name: 'Settings sections' }).getByRole('button', { name: /Active Sessions/ });
    // three sessions: the row counts the two others
    await expect.poll(() => menuRow.textContent(), SOON).toBe('Active Sessions2');
    await menuRow.click();

    const current = page.getByRole('table', { name: 'Current session' });
    await expect.poll(() => current.getByText('online').count(), SOON).toBe(1);
    expect(await current.getByRole('row').filter({ has: page.getByRole('cell') }).getAttribute('aria-label')).toMatch(/Chrom/);
    await expect.poll(() => otherRows(page).count(), SOON).toBe(2);
    const firefoxRow = otherRows(page).filter({ hasText: 'Firefox 128' });
    const iphoneRow = otherRows(page).filter({ hasText: 'Mobile Safari 17' });
    expect(await firefoxRow.getByText('Windows 10').count()).toBe(1);
    expect(await iphoneRow.getByText('Apple iPhone').count()).toBe(1);
    // dated in the account's zone, with the time below
    expect(await firefoxRow.getByText(/^\d{2}\.\d{1,2}\.\d{2}$/).count()).toBe(1);
    expect(await firefoxRow.getByText(/^at \d/).count()).toBe(1);
    await saveScreenshot(page, 'sessions');

    await firefoxRow.getByRole('button', { name: 'End' }).click();
    await expect.poll(() => otherRows(page).count(), SOON).toBe(1);
    expect(await sessionIds(account)).toEqual([account.sessionId, iphone].sort());
    expect(await sessionIds(account)).not.toContain(firefox);
    await expect.poll(() => menuRow.textContent(), SOON).toBe('Active Sessions1');

    await page.getByRole('button', { name: 'End all other sessions' }).click();
    await expect.poll(() => page.getByText('No other active sessions').count(), SOON).toBe(1);
    expect(await page.getByText('Your account is currently only active on this device.').count()).toBe(1);
    expect(await page.getByRole('button', { name: 'End all other sessions' }).count()).toBe(0);
    expect(await sessionIds(account)).toEqual([account.sessionId]);
    await expect.poll(() => menuRow.textContent(), SOON).toBe('Active Sessions');

    await current.getByRole('button', { name: 'End' }).click();
    const confirm = page.getByRole('dialog', { name: 'End session' });
    await expect.poll(() => confirm.getByText(/Please make sure you remember your password/).count(), SOON).toBe(1);
    await confirm.getByRole('button', { name: 'Log out' }).click();
    await expect.poll(() => new URL(page.url()).pathname, SOON).toBe('/auth/sign-in');
    expect((await api(journey.server.url, 'GET', '/auth/sessions', { token: account.accessToken })).status).toBe(401);
    expect(errors).toEqual([]);
    await page.context().close();
  });
});
