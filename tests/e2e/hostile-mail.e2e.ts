// Hostile message bodies rendered by the reader in Chromium: nothing runs, nothing escapes the message.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { HOSTILE_BODIES } from '../../client/mail/html/hostileBodies';
import { api, createAccount, storeSession, type Account } from './support/account';
import { saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { repoRoot } from './support/paths';

const journey = useServiceAndBrowser();
const SOON = { timeout: 10_000 };
const CHUNK = 10;

const corpus = (JSON.parse(readFileSync(path.join(repoRoot, 'testdata/xss/sanitizer-corpus.json'), 'utf8')) as { payload: string }[]).map(
  (entry) => entry.payload,
);

async function sendBodies(from: Account, to: Account, bodies: string[], label: string) {
  const party = (account: Account) => ({ address: account.address, name: account.address });
  for (let start = 0; start < bodies.length; start += CHUNK) {
    const { status } = await api(journey.server.url, 'POST', '/messages/submit', {
      token: from.accessToken,
      body: {
        from: party(from),
        to: [party(to)],
        subject: `${label} ${start}`,
        html: `<p>marker ${label} ${start}</p>${bodies.slice(start, start + CHUNK).join('\n<hr>\n')}`,
        attachments: [],
        captcha: '',
      },
    });
    expect(status).toBe(200);
  }
}

/**
 * Anything that shows script ran: a dialog, an uncaught error, a new window, or the flag the payloads set.
 * (Policy reports are no sign: the sanitiser's inert parse makes Chromium report handlers it never runs.)
 */
function watchForScripts(page: Page): string[] {
  const signs: string[] = [];
  page.on('dialog', (dialog) => {
    signs.push(`dialog: ${dialog.message()}`);
    void dialog.dismiss();
  });
  page.on('pageerror', (error) => signs.push(`error: ${error.message}`));
  page.on('popup', (popup) => signs.push(`popup: ${popup.url()}`));
  return signs;
}

/** Scripts, frames and handler attributes anywhere in the live page, message roots included. */
function liveDangers(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const found: string[] = [];
    const visit = (root: Document | ShadowRoot) => {
      for (const element of Array.from(root.querySelectorAll('*'))) {
        if (root !== document && element.matches('script, iframe, object, embed, form, svg, math')) found.push(element.localName);
        for (const attribute of Array.from(element.attributes)) {
          if (/^on/i.test(attribute.name)) found.push(`${element.localName}[${attribute.name}]`);
          const isAddress = ['href', 'src', 'action', 'formaction', 'xlink:href'].includes(attribute.name);
          if (isAddress && /^\s*javascript:/i.test(attribute.value)) found.push(`${element.localName}[${attribute.name}=javascript:]`);
        }
        if (element.shadowRoot) visit(element.shadowRoot);
      }
    };
    visit(document);
    return found;
  });
}

async function openEach(account: Account, label: string, check: (page: Page) => Promise<void>) {
  const context = await journey.browser.newContext();
  const page = await context.newPage();
  const signs = watchForScripts(page);
  await storeSession(page, journey.server.url, account);
  const { data: boxes } = await api<{ results: { id: string; path: string }[] }>(journey.server.url, 'GET', '/mailboxes', {
    token: account.accessToken,
  });
  const inbox = boxes.results.find((box) => box.path === 'INBOX')!.id;
  const { data } = await api<{ results: { id: number; subject: string }[] }>(journey.server.url, 'GET', `/mailboxes/${inbox}/messages`, {
    token: account.accessToken,
  });
  const messages = data.results.filter((message) => message.subject.startsWith(label));
  expect(messages.length).toBeGreaterThan(0);
  for (const message of messages) {
    await page.goto(`${journey.server.url}/app/mailbox/${inbox}/message/${message.id}`);
    await expect
      .poll(() => page.evaluate(() => document.querySelector('[data-testid="message-body"]')?.shadowRoot?.textContent ?? ''), SOON)
      .toContain(`marker ${message.subject}`);
    expect(await liveDangers(page), message.subject).toEqual([]);
    await check(page);
  }
  expect(await page.evaluate(() => (window as unknown as { __pwned?: unknown }).__pwned)).toBeUndefined();
  expect(signs).toEqual([]);
  return { page, context };
}

describe('hostile message bodies in the reader', () => {
  it('run none of the public corpus', async () => {
    const [ann, bob] = [await createAccount(journey.server.url), await createAccount(journey.server.url)];
    await sendBodies(ann, bob, corpus, 'corpus');
    const { context } = await openEach(bob, 'corpus', async () => {});
    await context.close();
  });

  it('run none of our own bodies, keep their styles inside and links away from the client', async () => {
    const [ann, bob] = [await createAccount(journey.server.url), await createAccount(journey.server.url)];
    await sendBodies(ann, bob, HOSTILE_BODIES.map((body) => body.html), 'own');
    const { page, context } = await openEach(bob, 'own', async (page) => {
      // The page stays visible and its corners belong to the client, not to a message overlay.
      expect(await page.evaluate(() => getComputedStyle(document.body).display)).not.toBe('none');
      for (const [x, y] of [
        [5, 5],
        [1275, 715],
        [640, 30],
      ]) {
        const inside = await page.evaluate(([px, py]) => Boolean(document.elementFromPoint(px, py)?.closest('[data-testid="message-body"]')), [x, y]);
        expect(inside, `point ${x},${y}`).toBe(false);
      }
    });
    await saveScreenshot(page, 'reader-hostile');
    // A data: page link may be followed, but only into a new window that the browser refuses to script.
    const dataLink = page.locator('[data-testid="message-body"] a[href^="data:"]').first();
    if ((await dataLink.count()) > 0) await dataLink.click();
    await page.waitForTimeout(500);
    expect(await page.evaluate(() => (window as unknown as { __pwned?: unknown }).__pwned)).toBeUndefined();
    await context.close();
  });
});
