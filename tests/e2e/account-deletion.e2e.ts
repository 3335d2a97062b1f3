import { describe, expect, it } from 'vitest';
import { hashSHA256 } from '../../client/crypto/hash';
import { api, createAccount, storeSession } from './support/account';
import { collectPageErrors, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';

const journey = useServiceAndBrowser();
const SOON = { timeout: 10_000 };

describe('account deletion', () => {
  it('asks twice with the password in between, deletes, and ends on the deleted page', async () => {
    const account = await createAccount(journey.server.url);
    const page = await (await journey.browser.newContext()).newPage();
    const errors = collectPageErrors(page);
    await storeSession(page, journey.server.url, account);
    await page.goto(`${journey.server.url}/app/mailbox/inbox`);

    await page.getByRole('button', { name: 'Profile menu' }).click();
    const menu = page.getByRole('dialog', { name: 'Profile menu' });
    await expect.poll(() => menu.getByText(account.address).count(), SOON).toBe(1);
    await menu.getByRole('button', { name: 'Settings' }).click();
    // the account section comes first
    const settings = page.getByRole('dialog', { name: 'Settings' });
    await expect.poll(() => settings.getByText('Default email address').count(), SOON).toBe(1);
    expect(await settings.getByText(account.address).count()).toBe(1);

    // "Cancel" at the first step closes without asking anything.
    await settings.getByRole('button', { name: 'Delete', exact: true }).click();
    const first = page.getByRole('dialog', { name: 'Delete Velmor Email account' });
    await first.getByRole('button', { name: 'Cancel' }).click();
    expect(await first.count()).toBe(0);

    await settings.getByRole('button', { name: 'Delete', exact: true }).click();
    await first.getByRole('button', { name: 'Delete', exact: true }).click();
    const verify = page.getByRole('dialog', { name: 'Verify your identity' });
    await expect.poll(() => verify.getByText('To complete deleting, you need to verify your access to the account.').count(), SOON).toBe(1);
    expect(await first.count()).toBe(0);
    await verify.getByLabel('Account password').fill(account.password);
    await verify.getByRole('button', { name: 'Verify' }).click();

    const confirm = page.getByRole('dialog', { name: 'Account deleting' });
    await expect.poll(() => confirm.count(), SOON).toBe(1);
    expect(await confirm.getByRole('button', { name: 'Let’s keep my account' }).count()).toBe(1);
    await confirm.getByRole('button', { name: 'Delete my account' }).click();

    await expect.poll(() => page.getByText('Your account has been successfully deleted').count(), SOON).toBe(1);
    await expect.poll(() => new URL(page.url()).pathname, SOON).toBe('/auth/deleted');
    // the address changes before the page is drawn
    await expect.poll(() => page.getByRole('heading', { name: 'Your account is deleted' }).count(), SOON).toBe(1);
    expect(await page.getByText('😓').count()).toBe(1);
    expect(await page.evaluate(() => localStorage.getItem('velmor-token'))).toBeNull();
    await saveScreenshot(page, 'account-deleted');

    const signIn = await api(journey.server.url, 'POST', '/auth/sign-in', {
      body: { username: account.username, password: hashSHA256(account.password) },
    });
    expect(signIn.status).not.toBe(200);
    expect((await api(journey.server.url, 'GET', '/users/profile', { token: account.accessToken })).status).toBe(401);

    // staying on the page: the mark is cleared, nothing sends the user elsewhere
    await page.waitForTimeout(500);
    expect(new URL(page.url()).pathname).toBe('/auth/deleted');
    await page.getByRole('link', { name: 'Create new account' }).click();
    await expect.poll(() => new URL(page.url()).pathname, SOON).toBe('/auth/sign-up');
    expect(errors.filter((error) => !/status of 401/.test(error))).toEqual([]);
    await page.context().close();
  });
});
