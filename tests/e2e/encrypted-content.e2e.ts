import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { api, createAccount, type Account } from './support/account';
import { useServiceAndBrowser } from './support/journey';
import { openMailPage } from './support/mail';
import { linkTokensFor, seedPasswordMessage, SOON } from './support/protectedMail';

const journey = useServiceAndBrowser();
const url = () => journey.server.url;
const DAY_MS = 86_400_000;
const isoIn = (ms: number) => new Date(Date.now() + ms).toISOString().replace(/\.\d+Z$/, 'Z');
const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/** A password message from a new account to a new outside address; gives that address's link token. */
async function linkToNewMessage(expiresInMs = DAY_MS): Promise<{ sender: Account; token: string }> {
  const sender = await createAccount(url());
  const outsider = `${sender.username}-friend@example.org`;
  const expiredAt = isoIn(expiresInMs);
  await seedPasswordMessage(url(), sender, [outsider], { subject: 'Seeded', html: '<p>seeded body</p>', password: 'pw', hint: '', expiredAt });
  const [token] = linkTokensFor(journey, outsider);
  expect(token).toBeTruthy();
  return { sender, token };
}

async function openSignedOut(token: string): Promise<Page> {
  const context = await journey.browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(`${url()}/app/encrypted-content/${token}`);
  return page;
}

const decoded = (token: string) => Buffer.from(decodeURIComponent(token), 'base64').toString('utf8');
const encoded = (text: string) => encodeURIComponent(Buffer.from(text, 'utf8').toString('base64'));

describe('the encrypted-content page', () => {
  it('shows the expired card once the expiry has passed', async () => {
    // The service takes only future expiries: a near one, then wait for it to pass.
    const { token } = await linkToNewMessage(2_000);
    await sleep(3_000);
    const page = await openSignedOut(token);
    const card = page.getByRole('region', { name: 'Message is expired' });
    await card.waitFor(SOON);
    expect((await card.innerText()).replace(/\s+/g, ' ')).toContain(
      'The expiration date of this message has passed, but with Velmor Mail account you will be able to ensure the privacy of all your messages.',
    );
    await card.getByRole('link', { name: 'Create a free account' }).click();
    await expect.poll(() => new URL(page.url()).pathname, SOON).toBe('/auth/sign-up');
    await page.context().close();
  });

  it('opens a token with characters after the JSON object', async () => {
    const { token } = await linkToNewMessage();
    const page = await openSignedOut(encoded(`${decoded(token)}trailing-junk`));
    await page.getByRole('region', { name: 'Unlock message' }).waitFor(SOON);
    await page.context().close();
  });

  it.each([
    ['an empty token', () => ''],
    ['a truncated token', (token: string) => encoded(decoded(token).slice(0, -10))],
    ['a token that is not base64 of JSON', () => 'bm90IGpzb24'],
  ])('sends %s to sign-in', async (_case, tokenFrom) => {
    const { token } = await linkToNewMessage();
    const page = await openSignedOut(tokenFrom(token));
    await expect.poll(() => new URL(page.url()).pathname, SOON).toBe('/auth/sign-in');
    await page.context().close();
  });

  it('signs the local session out first, and that session is over', async () => {
    const { token } = await linkToNewMessage();
    const local = await createAccount(url());
    const mail = await openMailPage(journey, local, `/app/encrypted-content/${token}`);
    await mail.page.getByRole('region', { name: 'Unlock message' }).waitFor(SOON);
    const logouts = mail.requests.filter((request) => request.method === 'POST' && request.path === '/v1/auth/logout');
    expect(logouts.map((request) => request.body)).toEqual([{ sessions: [local.sessionId] }]);
    expect(await mail.page.evaluate(() => localStorage.getItem('velmor-token'))).toBeNull();
    expect((await api(url(), 'GET', '/mailboxes', { token: local.accessToken })).status).toBe(401);
    await mail.close();
  });
});
