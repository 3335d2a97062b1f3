import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { api, createAccount, storeSession, type Account } from './support/account';
import { collectPageErrors, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { rowSubjects } from './support/mail';

const journey = useServiceAndBrowser();

// Redraws after an answer can take a moment on a busy machine; one poll is 10 s on top.
const SOON = { timeout: 5_000 };
// One poll is 10 s; allow for the answer and the redraw.
const ONE_POLL = { timeout: 14_000, interval: 250 };

async function inboxId(account: Account): Promise<string> {
  const { data } = await api<{ results: { id: string; path: string }[] }>(journey.server.url, 'GET', '/mailboxes', {
    token: account.accessToken,
  });
  return data.results.find((mailbox) => mailbox.path === 'INBOX')!.id;
}

async function signedInPage(account: Account, path: string): Promise<{ page: Page; visited: string[]; errors: string[] }> {
  const page = await (await journey.browser.newContext()).newPage();
  await storeSession(page, journey.server.url, account);
  const visited: string[] = [];
  const errors = collectPageErrors(page);
  page.on('framenavigated', (frame) => {
    const path = new URL(frame.url()).pathname;
    // the router's own state updates re-report the current address
    if (frame === page.mainFrame() && visited.at(-1) !== path) visited.push(path);
  });
  await page.goto(`${journey.server.url}${path}`);
  return { page, visited, errors };
}

async function sendToSelf(account: Account, subject: string) {
  const self = { address: account.address, name: account.address };
  const { status } = await api(journey.server.url, 'POST', '/messages/submit', {
    token: account.accessToken,
    body: { from: self, to: [self], cc: [], bcc: [], subject, html: `<p>${subject}</p>`, attachments: [], captcha: '' },
  });
  expect(status).toBe(200);
}

describe('entering the signed-in area', () => {
  it('goes from sign-in through /mailbox/loading to the inbox', async () => {
    const account = await createAccount(journey.server.url);
    const inbox = await inboxId(account);
    const { page, visited, errors } = await signedInPage(account, '/app/auth/sign-in');
    await expect.poll(() => new URL(page.url()).pathname, SOON).toBe(`/mailbox/${inbox}`);
    expect(visited).toEqual(['/auth/sign-in', '/mailbox/loading', `/mailbox/${inbox}`]);
    await expect.poll(() => page.getByRole('link', { name: 'Inbox' }).count(), SOON).toBe(1);
    // the start-up loader gives way once the data is in
    await expect.poll(() => page.getByTestId('app-loader').count(), SOON).toBe(0);
    await saveScreenshot(page, 'inbox');
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it('replaces a mailbox id it does not know by the inbox', async () => {
    const account = await createAccount(journey.server.url);
    const inbox = await inboxId(account);
    const { page } = await signedInPage(account, '/app/mailbox/no-such-mailbox');
    await expect.poll(() => new URL(page.url()).pathname, SOON).toBe(`/mailbox/${inbox}`);
    await page.context().close();
  });
});

describe('the mailbox poll', () => {
  it('shows new mail after the next poll', async () => {
    const account = await createAccount(journey.server.url);
    const inbox = await inboxId(account);
    const { page } = await signedInPage(account, `/app/mailbox/${inbox}`);
    await expect.poll(() => page.getByRole('region', { name: 'Inbox' }).count(), SOON).toBe(1);
    expect(await rowSubjects(page)).toEqual([]);
    await sendToSelf(account, 'Fresh from the poll');
    await expect.poll(() => rowSubjects(page), ONE_POLL).toEqual(['Fresh from the poll']);
    await page.context().close();
  });

  it('signs the user out within one poll once the token is revoked', async () => {
    const account = await createAccount(journey.server.url);
    const inbox = await inboxId(account);
    const { page } = await signedInPage(account, `/app/mailbox/${inbox}`);
    await expect.poll(() => page.getByRole('region', { name: 'Inbox' }).count(), SOON).toBe(1);
    const logout = await api(journey.server.url, 'POST', '/auth/logout', {
      token: account.accessToken,
      body: { sessions: [account.sessionId] },
    });
    expect(logout.status).toBe(200);
    await expect.poll(() => new URL(page.url()).pathname, ONE_POLL).toBe('/auth/sign-in');
    expect(
      await page.evaluate(() => ['velmor-token', 'velmor-phrases', 'velmor-session-id'].map((key) => localStorage.getItem(key))),
    ).toEqual([null, null, null]);
    await page.context().close();
  });
});
