import { describe, expect, it } from 'vitest';
import type { Page, Request } from 'playwright-core';
import { decryptSeedPhrase } from '../../client/crypto/phraseKey';
import { generateWallet } from '../../client/crypto/wallet';
import { api, createAccount, type Account } from './support/account';
import { saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { mailboxByPath, openMailPage } from './support/mail';
import { buyShortAddress, freshShortName, setSubscriptionEnd } from './support/shortAddress';

const journey = useServiceAndBrowser();
const SOON = { timeout: 15_000 };

interface ApiAddress {
  id: string;
  address: string;
  name: string;
  subscription?: { ended: string };
}

interface Reservation {
  name: string;
  username: string;
  publicKey: string;
  derivePath: number;
  priceId: string;
  successUrl: string;
  cancelUrl: string;
}

async function addressesOf(account: Account): Promise<ApiAddress[]> {
  return (await api<{ results: ApiAddress[] }>(journey.server.url, 'GET', '/addresses', { token: account.accessToken })).data.results;
}

/** From the sidebar's create button through the password and the type choice to the short-address step. */
async function openShortStep(page: Page, account: Account) {
  await page.getByRole('button', { name: 'Create new alias' }).click();
  const verify = page.getByRole('dialog', { name: 'Verify with password' });
  await verify.getByLabel('Account password').fill(account.password);
  await verify.getByRole('button', { name: 'Verify' }).click();
  await page.getByRole('dialog', { name: 'Create new address' }).getByRole('button', { name: /Short address/ }).click();
  const dialog = page.getByRole('dialog', { name: 'Get a short address' });
  await dialog.getByText('Type the username you want, choose a payment period, and see the price').waitFor(SOON);
  // the price of the default period comes from the service
  await dialog.getByText('Price: $29.00').waitFor(SOON);
  return dialog;
}

/** Submits the short step and returns the checkout tab it opens. */
async function continueToCheckout(page: Page): Promise<Page> {
  const [checkout] = await Promise.all([
    page.context().waitForEvent('page', SOON),
    page.getByRole('dialog', { name: 'Get a short address' }).getByRole('button', { name: 'Continue to payment' }).click(),
  ]);
  await checkout.waitForLoadState();
  return checkout;
}

function recordReservations(page: Page): Request[] {
  const reservations: Request[] = [];
  page.on('request', (request) => {
    if (request.method() === 'POST' && request.url().endsWith('/v1/products/short-aliases/reserve')) reservations.push(request);
  });
  return reservations;
}

/** Waits until the start-up loader has left the page. */
async function loaded(page: Page): Promise<void> {
  await page.getByTestId('app-loader').waitFor({ state: 'detached', ...SOON });
}

describe('short addresses', () => {
  it('buys a short address through the create dialog and the checkout, then shows it as owned', async () => {
    const account = await createAccount(journey.server.url);
    const rival = await createAccount(journey.server.url);
    const taken = freshShortName();
    await buyShortAddress(journey, rival, taken);
    const inbox = await mailboxByPath(journey.server.url, account, 'INBOX');
    const { page, errors, close } = await openMailPage(journey, account, '/app/mailbox/inbox');
    const reservations = recordReservations(page);

    const dialog = await openShortStep(page, account);
    await dialog.getByLabel('Name (publicly visible)').fill('Short Me');
    // the service's own rule for short names comes back from the name check
    await dialog.getByLabel('Short address').fill('toolong');
    await dialog.getByLabel('Name (publicly visible)').click();
    await expect.poll(() => dialog.getByText('The name must be 1 to 4 characters long').count(), SOON).toBe(1);
    // the name check and the reservation both refuse a taken name; the dialog stays open
    await dialog.getByLabel('Short address').fill(taken);
    await dialog.getByLabel('Name (publicly visible)').click();
    await expect.poll(() => dialog.getByText('This username is already taken').count(), SOON).toBe(1);
    await dialog.getByRole('button', { name: 'Continue to payment' }).click();
    await expect.poll(() => reservations.length, SOON).toBe(1);
    await expect.poll(() => dialog.getByText('This username is already taken').count(), SOON).toBe(1);

    const wanted = freshShortName();
    await dialog.getByLabel('Short address').fill(wanted.toUpperCase());
    expect(await dialog.getByLabel('Short address').inputValue()).toBe(wanted);
    expect(await dialog.getByRole('radio', { name: /1 year/ }).isChecked()).toBe(true);
    await saveScreenshot(page, 'short-address-step');
    const checkout = await continueToCheckout(page);
    expect(await page.getByRole('dialog').count()).toBe(0);

    const sent = reservations[1].postDataJSON() as Reservation;
    const phrase = await decryptSeedPhrase(account.encryptedSeedPhrase, account.password);
    expect(sent).toMatchObject({ name: 'Short Me', username: wanted, priceId: 'short-address-1y' });
    expect(sent.publicKey).toBe((await generateWallet(phrase, sent.derivePath)).publicKey);
    expect(sent.successUrl).toBe(`${journey.server.url}/app/mailbox/${inbox.id}/?period=1%20year&address=${wanted}%40velmor.test&`);
    expect(JSON.parse(new URL(sent.cancelUrl).searchParams.get('object')!)).toEqual({
      name: 'Short Me',
      username: wanted,
      publicKey: sent.publicKey,
      derivePath: sent.derivePath,
      priceId: 'short-address-1y',
      period: '365',
      inboxId: inbox.id,
    });

    // the checkout tab has no way back to the client's tab
    expect(await checkout.evaluate(() => [window.opener === null, document.referrer])).toEqual([true, '']);
    await checkout.getByText(`${wanted}@velmor.test`).waitFor(SOON);
    await checkout.getByRole('button', { name: 'Pay' }).click();
    const success = checkout.getByRole('dialog', { name: 'Short address is yours!' });
    await success.waitFor(SOON);
    expect(await success.innerText()).toContain(`Congratulations! The short alias ${wanted}@velmor.test\nis successfully claimed for 1 year.`);
    await loaded(checkout);
    await saveScreenshot(checkout, 'short-address-success');
    await success.getByRole('button', { name: 'Let’s go to the Inbox' }).click();
    await expect.poll(() => success.count(), SOON).toBe(0);
    expect(new URL(checkout.url()).search).toBe('');

    const owned = (await addressesOf(account)).find((address) => address.address === `${wanted}@velmor.test`);
    expect(owned).toMatchObject({ name: 'Short Me', subscription: { ended: expect.any(String) } });
    await checkout.getByRole('region', { name: 'Aliases' }).getByText(wanted, { exact: true }).waitFor(SOON);
    expect(errors).toEqual([]);
    await close();
  });

  it('a cancelled payment returns to the failure dialog, whose "Try again" opens a new checkout', async () => {
    const account = await createAccount(journey.server.url);
    const { page, close } = await openMailPage(journey, account, '/app/mailbox/inbox');
    const dialog = await openShortStep(page, account);
    const wanted = freshShortName();
    await dialog.getByLabel('Name (publicly visible)').fill('Try Me');
    await dialog.getByLabel('Short address').fill(wanted);
    await dialog.getByRole('radio', { name: /3 years/ }).check();
    await dialog.getByText('Price: $69.00').waitFor(SOON);
    const checkout = await continueToCheckout(page);
    await checkout.getByText('for 3 years').waitFor(SOON);
    await checkout.getByRole('button', { name: 'Cancel' }).click();

    const failure = checkout.getByRole('dialog', { name: 'Payment didn’t go through' });
    await failure.waitFor(SOON);
    expect(await failure.getByText(`${wanted}@velmor.test`).count()).toBe(1);
    expect(await failure.innerText()).toContain('Please check your payment method or try again.');
    await loaded(checkout);
    await saveScreenshot(checkout, 'short-address-failure');
    const retried = recordReservations(checkout);
    const [again] = await Promise.all([
      checkout.context().waitForEvent('page', SOON),
      failure.getByRole('button', { name: 'Try again' }).click(),
    ]);
    await again.getByText(`${wanted}@velmor.test`).waitFor(SOON);
    expect(new URL(again.url()).pathname).toMatch(/^\/checkout\/[0-9a-f]+$/);
    await expect.poll(() => failure.count(), SOON).toBe(0);
    expect(new URL(checkout.url()).search).toBe('');
    expect(retried[0].postDataJSON()).toMatchObject({ name: 'Try Me', username: wanted, priceId: 'short-address-3y' });

    // a failure record that is not one shows the dialog without a name, and the retry only reports
    await checkout.goto(`${journey.server.url}/app/mailbox/inbox?object=${encodeURIComponent('{broken')}`);
    const broken = checkout.getByRole('dialog', { name: 'Payment didn’t go through' });
    await broken.waitFor(SOON);
    expect(await broken.locator('strong').count()).toBe(0);
    await broken.getByRole('button', { name: 'Try again' }).click();
    await checkout.getByText('Unknown error').waitFor(SOON);
    await broken.getByRole('button', { name: 'Cancel without claiming address' }).click();
    await expect.poll(() => broken.count(), SOON).toBe(0);
    expect(new URL(checkout.url()).search).toBe('');
    await close();
  });

  it('announces an expiring and a lapsed short address; "Don’t show me again" keeps the lapsed one away', async () => {
    const account = await createAccount(journey.server.url);
    const username = freshShortName();
    await buyShortAddress(journey, account, username);
    const address = `${username}@velmor.test`;
    const panel = (page: Page) => page.getByRole('status', { name: new RegExp(`^${username}@velmor\\.test address`) });

    setSubscriptionEnd(journey, username, 7);
    const { page, close } = await openMailPage(journey, account, '/app/mailbox/inbox');
    const expiring = panel(page);
    await expiring.waitFor(SOON);
    expect(await expiring.innerText()).toContain(`${address} address subscription expires in 7 days`);
    expect(await expiring.innerText()).toContain('Renew now to keep your address active — otherwise, it will be blocked and permanently lost');
    expect(await expiring.getByRole('checkbox').count()).toBe(0);
    await expiring.getByRole('button', { name: 'Renew subscription' }).click();
    await expiring.getByRole('button', { name: 'Close' }).click();
    await expect.poll(() => expiring.count(), SOON).toBe(0);

    setSubscriptionEnd(journey, username, -3);
    await page.reload();
    const lapsed = panel(page);
    await lapsed.waitFor(SOON);
    expect(await lapsed.innerText()).toContain(`${address} address is deactivated`);
    expect(await lapsed.innerText()).toContain('You have 27 days to renew — or the address will be removed from your account and ownership lost');
    await loaded(page);
    await saveScreenshot(page, 'short-address-lapsed');
    // closed without the box ticked, it comes back with the next address list
    await lapsed.getByRole('button', { name: 'Close' }).click();
    await page.reload();
    await lapsed.waitFor(SOON);
    await lapsed.getByRole('checkbox', { name: 'Don’t show me again' }).check();
    await lapsed.getByRole('button', { name: 'Get address back' }).click();
    await lapsed.getByRole('button', { name: 'Close' }).click();
    const owned = (await addressesOf(account)).find((entry) => entry.address === address)!;
    expect(await page.evaluate((id) => localStorage.getItem(`${id}-dismissed`), owned.id)).toBe('true');

    for (let reload = 0; reload < 2; reload += 1) {
      const answer = page.waitForResponse((response) => response.url().endsWith('/v1/addresses'));
      await page.reload();
      await answer;
      await page.getByRole('region', { name: 'Aliases' }).getByText(username, { exact: true }).waitFor(SOON);
      expect(await lapsed.count()).toBe(0);
    }
    await close();
  });
});
