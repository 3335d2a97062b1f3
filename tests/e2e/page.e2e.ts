import { describe, expect, it } from 'vitest';
import { collectPageErrors, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';

const journey = useServiceAndBrowser();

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
