// Opening a message in Debian's Chromium: time from the click on a list row to the first frame that
// shows the message's body in the reader, for a plain message and an end-to-end ("a2a") one in
// secure mode. Real server, real client build, real keys.
//   node bench/client-open/run.mjs [--dist DIR] [--server PATH] [--runs N] [--body-bytes N] [--json]
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { runnerImport } from 'vite';
import { readOptions } from '../support/options.mjs';
import { startServer } from '../support/server.mjs';

const repo = fileURLToPath(new URL('../..', import.meta.url));
const options = readOptions('usage: node bench/client-open/run.mjs [--dist DIR] [--server PATH] [--runs N] [--body-bytes N] [--json]', {
  dist: process.env.VELMOR_CLIENT_DIST || join(repo, 'client/dist'),
  server: process.env.VELMOR_SERVER_BINARY || join(repo, 'build/server/velmor-server'),
  runs: 7,
  bodyBytes: 20000,
  json: false,
});
const { dist, runs, bodyBytes } = options;
const serverBinary = options.server;
const asJson = options.json;

/** The journeys' account and crypto helpers (TypeScript), loaded through vite. */
async function helpers() {
  const load = async (path) =>
    (await runnerImport(join(repo, path), { configFile: false, root: repo, logLevel: 'error' })).module;
  return {
    ...(await load('tests/e2e/support/account.ts')),
    ...(await load('client/crypto/aesText.ts')),
    ...(await load('client/crypto/ecies.ts')),
    ...(await load('client/crypto/message.ts')),
    ...(await load('client/crypto/publicKeys.ts')),
  };
}

/** An HTML body of about `bytes` bytes whose text starts with `marker`. */
function body(marker, bytes) {
  const paragraph = '<p>Ordinary words of an ordinary message, with <b>some</b> markup and a <a href="https://example.org/">link</a>.</p>';
  return `<div><p>${marker}</p>${paragraph.repeat(Math.max(0, Math.ceil((bytes - marker.length) / paragraph.length)))}</div>`;
}

async function seed(base, h, sender, reader) {
  const party = (account) => ({ address: account.address, name: account.username });
  const submit = async (fields) => {
    const { status, data } = await h.api(base, 'POST', '/messages/submit', {
      token: sender.accessToken,
      body: { from: party(sender), to: [party(reader)], cc: [], bcc: [], attachments: [], captcha: '', ...fields },
    });
    if (status !== 200) throw new Error(`submit: ${status} ${JSON.stringify(data)}`);
  };
  const keyOf = async (account) =>
    (await h.api(base, 'GET', `/addresses/public-key?address=${encodeURIComponent(account.address)}`, { token: sender.accessToken })).data
      .publicKey;
  const [senderKey, readerKey] = [await keyOf(sender), h.toUncompressedPublicKey(await keyOf(reader))];
  // Index `runs` is the warm-up message of each kind.
  for (let index = 0; index <= runs; index++) {
    await submit({ subject: `Plain ${index}`, html: body(`Plain body ${index}`, bodyBytes) });
    const messageKey = h.generateSecretKey();
    const text = await h.encryptAES256CBC(body(`Sealed body ${index}`, bodyBytes), messageKey);
    await submit({
      subject: `Sealed ${index}`,
      html: text,
      text,
      encrypted: true,
      encryptionType: 'a2a',
      from: { ...party(sender), secret: await h.encryptSecretECIES(messageKey, senderKey) },
      to: [{ ...party(reader), secret: await h.encryptECIES(messageKey, readerKey) }],
    });
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** In the page: click the row at t0, then check once per frame until the body shows the marker. */
function timeOpen(page, subject, marker) {
  return page.evaluate(
    ([rowSubject, text]) =>
      new Promise((resolve, reject) => {
        const row = [...document.querySelectorAll('ul[aria-label="Messages"] > li[data-message]')].find(
          (item) => item.querySelector('.message-subject')?.textContent?.trim() === rowSubject,
        );
        if (!row) {
          reject(new Error(`no row "${rowSubject}"`));
          return;
        }
        const shown = () =>
          [...document.querySelectorAll('[data-testid="message-body"]')].some((host) => host.shadowRoot?.textContent?.includes(text));
        const start = performance.now();
        row.querySelector('.message-subject').click();
        const check = () => {
          if (shown()) resolve(performance.now() - start);
          else if (performance.now() - start > 20_000) reject(new Error(`"${text}" not shown after 20 s`));
          else requestAnimationFrame(check);
        };
        requestAnimationFrame(check);
      }),
    [subject, marker],
  );
}

async function main() {
  // One message per run and kind plus a warm-up one each, all on the Inbox's first page (50 rows).
  if (!(runs >= 1 && runs <= 24)) throw new Error('--runs takes 1 to 24');
  if (!existsSync(join(dist, 'index.html'))) throw new Error(`no client build in ${dist}: build one and pass --dist`);
  if (!existsSync(serverBinary)) throw new Error(`no server binary at ${serverBinary}: build it (scripts/build) or pass --server`);
  const h = await helpers();
  const server = await startServer(serverBinary, dist, 'open');
  let browser;
  try {
    const base = server.url;
    const [sender, reader] = [await h.createAccount(base), await h.createAccount(base)];
    await seed(base, h, sender, reader);
    const inbox = (await h.api(base, 'GET', '/mailboxes', { token: reader.accessToken })).data.results.find(
      (mailbox) => mailbox.path === 'INBOX',
    );

    browser = await chromium.launch({
      executablePath: '/usr/bin/chromium',
      headless: true,
      args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await h.storeSession(page, base, reader);
    await page.goto(`${base}/app/mailbox/${inbox.id}`);
    const rows = page.locator('ul[aria-label="Messages"] > li[data-message]');
    await rows.first().waitFor();
    const backToInbox = async () => {
      await page.getByRole('link', { name: 'Inbox' }).click();
      await page.locator('ul[aria-label="Messages"] > li[data-message]', { hasText: `Sealed ${runs}` }).waitFor();
    };

    // Warm-up, not counted: one plain message, then secure mode through its prompt with the first
    // end-to-end message, as a reader enters it.
    await timeOpen(page, `Plain ${runs}`, `Plain body ${runs}`);
    await backToInbox();
    await rows.filter({ hasText: `Sealed ${runs}` }).locator('.message-subject').click();
    const prompt = page.getByRole('dialog', { name: 'Enter your password' });
    await prompt.getByLabel('Account password').fill(reader.password);
    await prompt.getByRole('button', { name: 'Verify' }).click();
    await page.waitForFunction(
      (text) => [...document.querySelectorAll('[data-testid="message-body"]')].some((host) => host.shadowRoot?.textContent?.includes(text)),
      `Sealed body ${runs}`,
    );
    await backToInbox();

    const plain = [];
    const sealed = [];
    for (let run = 0; run < runs; run++) {
      plain.push(await timeOpen(page, `Plain ${run}`, `Plain body ${run}`));
      await backToInbox();
      sealed.push(await timeOpen(page, `Sealed ${run}`, `Sealed body ${run}`));
      await backToInbox();
    }
    if (errors.length) throw new Error(`page errors: ${errors.join('; ')}`);
    const figures = {
      userAgent: await page.evaluate(() => navigator.userAgent),
      runs,
      bodyBytes: body('Plain body 0', bodyBytes).length,
      plainMs: median(plain),
      a2aMs: median(sealed),
      samples: { plain, a2a: sealed },
    };
    if (asJson) {
      console.log(JSON.stringify(figures, null, 2));
    } else {
      console.log(figures.userAgent);
      console.log(`medians of ${runs} runs, bodies of about ${figures.bodyBytes} bytes of HTML, each message opened once`);
      console.log(`click to rendered body, plain:         ${figures.plainMs.toFixed(1)} ms`);
      console.log(`click to rendered body, a2a (secure):  ${figures.a2aMs.toFixed(1)} ms`);
    }
  } finally {
    await browser?.close();
    server.stop();
  }
}

await main();
