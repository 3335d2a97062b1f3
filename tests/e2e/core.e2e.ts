import { describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { createAccount, storeSession } from './support/account';
import { collectPageErrors, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';

const journey = useServiceAndBrowser();

async function freshPage(): Promise<{ context: BrowserContext; page: Page }> {
  const context = await journey.browser.newContext();
  return { context, page: await context.newPage() };
}

// Redraws after an answer or an event can take a moment on a busy machine.
const SOON = { timeout: 5_000 };

const pathOf = (page: Page) => {
  const url = new URL(page.url());
  return url.pathname + url.search;
};

describe('start-up without a session', () => {
  it.each([
    ['a mailbox path', '/app/mailbox/inbox'],
    ['a message path', '/app/mailbox/inbox/message/3'],
    ['an unknown path, its query dropped', '/app/nowhere/at-all?x=1'],
    ['the bare base path', '/app'],
  ])('%s shows sign-in', async (_name, path) => {
    const { context, page } = await freshPage();
    const errors = collectPageErrors(page);
    await page.goto(`${journey.server.url}${path}`);
    await expect.poll(() => pathOf(page), SOON).toBe('/auth/sign-in');
    await expect.poll(() => page.getByRole('heading', { name: 'Welcome back to Velmor Mail!' }).count(), SOON).toBe(1);
    expect(errors).toEqual([]);
    await context.close();
  });
});

describe('the signed-in area', () => {
  it('keeps the offline notice until the browser is back online', async () => {
    const account = await createAccount(journey.server.url);
    const { context, page } = await freshPage();
    await storeSession(page, journey.server.url, account);
    await page.goto(`${journey.server.url}/app/mailbox/loading`);
    const notice = page.getByText('You are offline. Velmor Mail is reconnecting to the internet');
    // The signed-in layout listens for the network once it is on the page.
    await page.locator('.layout').waitFor({ state: 'attached' });
    await context.setOffline(true);
    await expect.poll(() => notice.count(), SOON).toBe(1);
    // A second offline report adds a second notice; one online report removes both.
    await page.evaluate(() => window.dispatchEvent(new Event('offline')));
    await expect.poll(() => notice.count(), SOON).toBe(2);
    // The timers need no download: the start-up loader still runs its course while offline.
    await expect.poll(() => page.getByTestId('app-loader').count(), SOON).toBe(0);
    await page.waitForTimeout(500);
    await saveScreenshot(page, 'offline-notice');
    await context.setOffline(false);
    await expect.poll(() => notice.count(), SOON).toBe(0);
    await context.close();
  });

  it('registers no push worker while the push settings are empty', async () => {
    const account = await createAccount(journey.server.url);
    const { context, page } = await freshPage();
    await storeSession(page, journey.server.url, account);
    await page.goto(`${journey.server.url}/app/mailbox/loading`);
    await page.waitForTimeout(1000);
    expect(await page.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length)).toBe(0);
    await context.close();
  });
});

describe('the push worker script', () => {
  it.each(['/firebase-messaging-sw.js', '/app/public/firebase-messaging-sw.js'])('is served at %s', async (path) => {
    const response = await fetch(`${journey.server.url}${path}`);
    expect(response.status).toBe(200);
    expect(response.headers.get('content-type')).toContain('javascript');
    expect(await response.text()).toContain("addEventListener('notificationclick'");
  });
});
