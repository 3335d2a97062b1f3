// The message list with 1 000 loaded rows in Debian's Chromium: time to render the list when the
// mailbox is opened, and time to apply a filter to it. Real server, real client build, real mail.
//   node bench/client-list/run.mjs [--dist DIR] [--server PATH] [--rows N] [--runs N] [--json]
import { createECDH, createHash, randomUUID } from 'node:crypto';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { readOptions } from '../support/options.mjs';
import { startServer } from '../support/server.mjs';

const repo = fileURLToPath(new URL('../..', import.meta.url));
const options = readOptions('usage: node bench/client-list/run.mjs [--dist DIR] [--server PATH] [--rows N] [--runs N] [--json]', {
  dist: process.env.VELMOR_CLIENT_DIST || join(repo, 'client/dist'),
  server: process.env.VELMOR_SERVER_BINARY || join(repo, 'build/server/velmor-server'),
  rows: 1000,
  runs: 7,
  json: false,
});
const { dist, rows, runs } = options;
const serverBinary = options.server;
const asJson = options.json;

async function call(base, method, path, { token, body } = {}) {
  const response = await fetch(`${base}/v1${path}`, {
    method,
    headers: { ...(token ? { Authorization: `Bearer ${token}` } : {}), ...(body ? { 'Content-Type': 'application/json' } : {}) },
    body: body ? JSON.stringify(body) : undefined,
  });
  const text = await response.text();
  if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${text}`);
  return text ? JSON.parse(text) : null;
}

// The list never opens an end-to-end body here, so the phrase is a stand-in of the stored form
// (IV, colon, cipher text in hex); the key must be a real point.
async function account(base) {
  const username = `b${randomUUID().replaceAll('-', '').slice(0, 12)}`;
  const password = createHash('sha256').update(randomUUID()).digest('hex');
  const key = createECDH('secp256k1');
  key.generateKeys();
  await call(base, 'POST', '/auth/sign-up', {
    body: { name: 'Bench User', password, username, encryptedSeedPhrase: `${'0'.repeat(32)}:${'ab'.repeat(32)}`, publicKey: `0x${key.getPublicKey('hex', 'compressed')}`, captcha: '' },
  });
  const session = await call(base, 'POST', '/auth/sign-in', { body: { username, password } });
  return { username, address: `${username}@velmor.test`, ...session };
}

async function seed(base, from, to, count) {
  const send = (index) =>
    call(base, 'POST', '/messages/submit', {
      token: from.accessToken,
      body: {
        from: { address: from.address, name: 'Sender' },
        to: [{ address: to.address, name: 'Reader' }],
        cc: [],
        bcc: [],
        subject: `Bench message ${index}`,
        html: `<p>Preview text of message ${index}, long enough to be cut at the end of the row.</p>`,
        attachments: [],
        captcha: '',
      },
    });
  for (let start = 0; start < count; start += 16) {
    await Promise.all(Array.from({ length: Math.min(16, count - start) }, (_, offset) => send(start + offset)));
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  if (!existsSync(join(dist, 'index.html'))) throw new Error(`no client build in ${dist}: build one and pass --dist`);
  const server = await startServer(serverBinary, dist, 'list');
  let browser;
  try {
    const base = server.url;
    const [sender, reader] = [await account(base), await account(base)];
    const seedStart = performance.now();
    await seed(base, sender, reader, rows);
    const seedMs = performance.now() - seedStart;
    const mailboxes = (await call(base, 'GET', '/mailboxes', { token: reader.accessToken })).results;
    const inbox = mailboxes.find((mailbox) => mailbox.path === 'INBOX');
    const sent = mailboxes.find((mailbox) => mailbox.path === 'Sent Mail');

    // Every page of the inbox, read half of it, served to the page as one loaded list.
    const all = [];
    let cursor;
    do {
      const page = await call(base, 'GET', `/mailboxes/${inbox.id}/messages${cursor ? `?cursor=${cursor}` : ''}`, { token: reader.accessToken });
      all.push(...page.results);
      cursor = page.nextCursor;
    } while (cursor);
    const read = all.filter((_, index) => index % 2 === 0);
    await call(base, 'PATCH', '/mailboxes/messages', {
      token: reader.accessToken,
      body: { batch: read.map((message) => ({ mailbox: inbox.id, uid: message.id })), seen: true },
    });
    for (const message of read) message.seen = true;
    const unread = all.length - read.length;
    const loaded = JSON.stringify({ success: true, total: all.length, results: all });

    browser = await chromium.launch({
      executablePath: '/usr/bin/chromium',
      headless: true,
      args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    await page.goto(`${base}/favicon.ico`);
    await page.evaluate((session) => {
      localStorage.setItem('velmor-token', session.accessToken);
      localStorage.setItem('velmor-phrases', session.encryptedSeedPhrase);
      localStorage.setItem('velmor-session-id', session.sessionId);
    }, reader);
    await page.route(`${base}/v1/mailboxes/${inbox.id}/messages`, (route) =>
      route.fulfill({ status: 200, contentType: 'application/json', body: loaded }),
    );
    await page.goto(`${base}/app/mailbox/${sent.id}`);
    await page.getByRole('link', { name: 'Inbox' }).waitFor();

    // In the page: act at t0, then check once per frame until the row count is reached.
    const timeUntilRows = (act, expected) =>
      page.evaluate(
        ([action, count]) =>
          new Promise((resolve, reject) => {
            const rowsShown = () => document.querySelectorAll('ul[aria-label="Messages"] > li[data-message]').length;
            const start = performance.now();
            if (action.kind === 'link') {
              [...document.querySelectorAll('a')].find((link) => link.textContent?.trim() === action.name)?.click();
            } else {
              [...document.querySelectorAll('[role="menuitemradio"]')].find((item) => item.textContent?.trim() === action.name)?.click();
            }
            const check = () => {
              if (rowsShown() === count) resolve(performance.now() - start);
              else if (performance.now() - start > 20_000) reject(new Error(`${rowsShown()} rows shown, not ${count}`));
              else requestAnimationFrame(check);
            };
            requestAnimationFrame(check);
          }),
        [act, expected],
      );

    const render = [];
    const filterUnread = [];
    const filterAll = [];
    for (let run = 0; run < runs; run++) {
      await page.getByRole('link', { name: 'Sent' }).click();
      await page.waitForFunction(() => document.querySelectorAll('li[data-message]').length === 0);
      render.push(await timeUntilRows({ kind: 'link', name: 'Inbox' }, all.length));
      await page.getByRole('toolbar', { name: 'Message actions' }).getByRole('button', { name: 'Filter' }).click();
      await page.getByRole('menuitemradio', { name: 'Unread', exact: true }).waitFor();
      filterUnread.push(await timeUntilRows({ kind: 'filter', name: 'Unread' }, unread));
      await page.getByRole('toolbar', { name: 'Message actions' }).getByRole('button', { name: 'Unread' }).click();
      await page.getByRole('menuitemradio', { name: 'All messages', exact: true }).waitFor();
      filterAll.push(await timeUntilRows({ kind: 'filter', name: 'All messages' }, all.length));
    }
    const figures = {
      userAgent: await page.evaluate(() => navigator.userAgent),
      rows: all.length,
      runs,
      seedMs: Math.round(seedMs),
      renderMs: median(render),
      filterUnreadMs: median(filterUnread),
      filterAllMs: median(filterAll),
      samples: { render, filterUnread, filterAll },
    };
    if (asJson) {
      console.log(JSON.stringify(figures, null, 2));
    } else {
      console.log(figures.userAgent);
      console.log(`${figures.rows} loaded rows, medians of ${runs} runs (seeding took ${figures.seedMs} ms)`);
      console.log(`open the mailbox, request and render:  ${figures.renderMs.toFixed(1)} ms`);
      console.log(`filter "Unread" (${unread} rows):        ${figures.filterUnreadMs.toFixed(1)} ms`);
      console.log(`filter "All messages" (${all.length} rows):  ${figures.filterAllMs.toFixed(1)} ms`);
    }
  } finally {
    await browser?.close();
    server.stop();
  }
}

await main();
