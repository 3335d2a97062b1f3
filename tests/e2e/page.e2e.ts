import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { createAccount, storeSession } from './support/account';
import { collectPageErrors, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';

const journey = useServiceAndBrowser();
const SOON = { timeout: 15_000 };

/** A signed-in page on a fresh account, before the client has started. */
async function pageWithSession(): Promise<Page> {
  const page = await journey.browser.newPage({ viewport: { width: 1280, height: 800 } });
  await storeSession(page, journey.server.url, await createAccount(journey.server.url));
  return page;
}

const styleSheets = (page: Page) =>
  page.evaluate(() => ({
    links: [...document.querySelectorAll('link[rel="stylesheet"]')].map((link) => link.getAttribute('href')),
    loaded: [...document.styleSheets].map((sheet) => sheet.href).filter(Boolean),
  }));

describe('the page document', () => {
  it('carries the head the client and the desktop host rely on', async () => {
    const page = await journey.browser.newPage();
    await page.goto(`${journey.server.url}/app`);
    const head = await page.evaluate(() => {
      const meta = (selector: string) => document.querySelector<HTMLMetaElement>(selector)?.content;
      const icon = document.querySelector<HTMLLinkElement>('link[rel="icon"]');
      return {
        lang: document.documentElement.lang,
        base: document.querySelector('base')?.getAttribute('href'),
        title: document.title,
        themeColor: meta('meta[name="theme-color"]'),
        viewport: meta('meta[name="viewport"]'),
        description: meta('meta[name="description"]'),
        ogTitle: meta('meta[property="og:title"]'),
        ogDescription: meta('meta[property="og:description"]'),
        twitterCard: meta('meta[name="twitter:card"]'),
        twitterTitle: meta('meta[name="twitter:title"]'),
        twitterDescription: meta('meta[name="twitter:description"]'),
        iconHref: icon?.getAttribute('href'),
        iconSizes: icon?.getAttribute('sizes'),
        scripts: [...document.scripts].map((s) => ({ src: s.getAttribute('src'), type: s.type, crossOrigin: s.crossOrigin })),
        styles: [...document.querySelectorAll('link[rel="stylesheet"]')].map((l) => l.getAttribute('href')),
        rootCount: document.querySelectorAll('#root').length,
      };
    });
    expect(head).toMatchObject({
      lang: 'en',
      base: '/app',
      title: 'Velmor Mail',
      themeColor: 'white',
      viewport: 'width=device-width, initial-scale=1.0',
      description: 'Velmor Mail',
      ogTitle: 'Velmor Mail',
      ogDescription: 'Velmor Mail',
      twitterCard: 'summary',
      twitterTitle: 'Velmor Mail',
      twitterDescription: 'Velmor Mail',
      iconSizes: '32x32',
      rootCount: 1,
    });
    expect(head.iconHref).toMatch(/^\/assets\/favicon-[\w-]+\.ico$/);
    // One module script and one style sheet, both hashed under /assets/; no analytics tag unless configured.
    expect(head.scripts).toEqual([{ src: expect.stringMatching(/^\/assets\/index-[\w-]+\.js$/), type: 'module', crossOrigin: 'anonymous' }]);
    expect(head.styles).toEqual([expect.stringMatching(/^\/assets\/index-[\w-]+\.css$/)]);
    await page.close();
  });

  it('renders the client under its content security policy without errors', async () => {
    const page = await journey.browser.newPage();
    const errors = collectPageErrors(page);
    const response = await page.goto(`${journey.server.url}/app`);
    expect(response!.headers()['content-security-policy']).toContain("script-src 'self'");
    await expect.poll(() => page.locator('#root').innerText()).toContain('Velmor Mail');
    const favicon = await page.request.get(`${journey.server.url}/favicon.ico`);
    expect(favicon.ok()).toBe(true);
    await saveScreenshot(page, 'client-page');
    expect(errors).toEqual([]);
    await page.close();
  });

  it('hands links carrying /app to the client with the route and query intact', async () => {
    const page = await journey.browser.newPage();
    // The service's answer, before the client's router acts on the route.
    const response = await page.goto(`${journey.server.url}/app/mailbox/inbox?period=365&address=a`);
    const landed = new URL(response!.url());
    expect(landed.pathname + landed.search).toBe('/mailbox/inbox?period=365&address=a');
    expect(await response!.text()).toContain('<div id="root"></div>');
    await page.close();
  });
});

describe('code fetched on demand', () => {
  it('keeps the one style sheet when the mailbox and the composer load their code', async () => {
    const page = await pageWithSession();
    await page.goto(`${journey.server.url}/app/auth/sign-in`);
    await page.locator('.sidebar-compose').waitFor(SOON);
    const inMailbox = await styleSheets(page);
    expect(inMailbox.links).toHaveLength(1);
    expect(inMailbox.loaded).toEqual([expect.stringMatching(/\/assets\/index-[\w-]+\.css$/)]);
    await page.locator('.sidebar-compose').click();
    await page.locator('.jodit-wysiwyg').waitFor(SOON);
    // The editor's own styles come from that sheet, not from one added on the way.
    expect(await styleSheets(page)).toEqual(inMailbox);
    expect(await page.locator('.jodit-wysiwyg').evaluate((body) => getComputedStyle(body).position)).toBe('relative');
    await page.close();
  });

  it('offers a reload when the code of a page cannot be fetched, and the reload recovers', async () => {
    const page = await pageWithSession();
    const pageDocument = await (await fetch(`${journey.server.url}/app`)).text();
    const listed = new Set([...pageDocument.matchAll(/(?:src|href)="([^"]+\.js)"/g)].map((match) => match[1]));
    // Only the scripts the page document names arrive; every chunk fetched later fails.
    await page.route('**/assets/*.js', (route) =>
      listed.has(new URL(route.request().url()).pathname) ? route.continue() : route.abort('connectionfailed'),
    );
    await page.goto(`${journey.server.url}/app/mailbox/inbox`);
    const prompt = page.getByRole('alert').filter({ hasText: 'This page could not be loaded' });
    await expect.poll(() => prompt.count(), SOON).toBeGreaterThan(0);
    await expect.poll(() => page.getByRole('link', { name: 'Inbox' }).count()).toBe(0);
    await saveScreenshot(page, 'client-page-load-failed');

    await page.unrouteAll();
    // The page and the global dialogs both failed: their prompts stack, and only the top one takes the click.
    await expect
      .poll(async () => {
        for (const reload of await page.getByRole('button', { name: 'Reload' }).all()) {
          if (await reload.click({ timeout: 1000 }).then(() => true, () => false)) return true;
        }
        return false;
      }, SOON)
      .toBe(true);
    await page.getByRole('link', { name: 'Inbox' }).waitFor(SOON);
    await expect.poll(() => prompt.count()).toBe(0);
    await page.close();
  });
});

