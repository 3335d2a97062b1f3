// The product as two new users meet it: started with the README's run command, then one story in
// Chromium from sign-up to account deletion. Each step builds on the ones before it.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { hashSHA256 } from '../../client/crypto/hash';
import { isValidPhrase } from '../../client/crypto/phrase';
import { api, type Account } from '../e2e/support/account';
import { collectPageErrors, launchChromium, saveScreenshot } from '../e2e/support/browser';
import type { Journey } from '../e2e/support/journey';
import { arrived, bodyTexts, htmlOf, listAll, mailboxByPath, openMailPage, rowSubjects } from '../e2e/support/mail';
import { repoRoot } from '../e2e/support/paths';
import { SENT, SOON, composeTo, protectionTrigger } from '../e2e/support/protectedMail';
import { totp } from '../e2e/support/totp';
import {
  downloadAndProceed,
  enterPhraseAndPassword,
  fillPasswordDialog,
  logOut,
  openSettings,
  reachPhraseStep,
  shownPhrase,
  signInWithPassword,
  submit,
  typeSearch,
  unlockSecureMode,
} from '../e2e/support/ui';

const PHRASE_FILE = "DON'T SHARE THIS FILE AND KEEP IT PRIVATE.txt";
const shot = (page: Page, name: string) => saveScreenshot(page, `acceptance/${name}`);
const pathOf = (page: Page) => new URL(page.url()).pathname;
const inMailbox = (page: Page) => pathOf(page).startsWith('/mailbox/') && !pathOf(page).endsWith('/loading');

function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address() as { port: number };
      probe.close(() => resolve(port));
    });
  });
}

interface Product {
  child: ChildProcess;
  output: () => string;
  address: string;
  dataDir: string;
}

/** `scripts/run` without a display: it builds what is missing, starts the service and prints the address. */
async function runProduct(): Promise<Product> {
  const port = await freePort();
  const dataDir = mkdtempSync(path.join(tmpdir(), 'velmor-acceptance-'));
  const env: NodeJS.ProcessEnv = { ...process.env, VELMOR_LISTEN: `127.0.0.1:${port}`, VELMOR_DATA_DIR: dataDir };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  // A group of its own, so that Ctrl+C can be delivered the way a terminal does.
  const child = spawn(path.join(repoRoot, 'scripts/run'), [], { cwd: repoRoot, env, detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout!.on('data', (chunk: Buffer) => (output += chunk.toString()));
  child.stderr!.on('data', (chunk: Buffer) => (output += chunk.toString()));
  const address = await new Promise<string>((resolve, reject) => {
    const timer = setInterval(() => {
      const match = /open (http:\/\/\S+) in a browser/.exec(output);
      if (match) {
        clearInterval(timer);
        resolve(match[1]);
      } else if (child.exitCode !== null) {
        clearInterval(timer);
        reject(new Error(`scripts/run exited with ${child.exitCode}:\n${output}`));
      }
    }, 200);
  });
  return { child, output: () => output, address, dataDir };
}

let product: Product;
let browser: Browser;
let journey: Journey;
const ann = { username: '', password: 'Ann-first-pass7', phrase: '', account: {} as Account };
const bob = { username: '', password: 'Bob-first-pass7', phrase: '', account: {} as Account };
const stamp = Date.now().toString(36);

/** The session the client keeps after signing in through the UI. */
async function sessionOf(page: Page, person: typeof ann): Promise<Account> {
  const [accessToken, encryptedSeedPhrase, sessionId] = await page.evaluate(() =>
    ['velmor-token', 'velmor-phrases', 'velmor-session-id'].map((key) => localStorage.getItem(key) ?? ''),
  );
  expect(accessToken).toBeTruthy();
  return { username: person.username, password: person.password, address: `${person.username}@velmor.test`, accessToken, encryptedSeedPhrase, sessionId };
}

async function freshPage(): Promise<Page> {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, acceptDownloads: true });
  return context.newPage();
}

beforeAll(async () => {
  product = await runProduct();
  browser = await launchChromium();
  const origin = new URL(product.address).origin;
  journey = { browser, server: { url: origin, dataDir: product.dataDir, stop: async () => {} } };
});

afterAll(async () => {
  await browser?.close();
  if (product && product.child.exitCode === null) {
    product.child.kill('SIGKILL');
    try {
      process.kill(-product.child.pid!, 'SIGKILL');
    } catch {
      // the group is gone already
    }
  }
  if (product) rmSync(product.dataDir, { recursive: true, force: true });
});

describe('the product, end to end', () => {
  it('prints the address to open, and the address answers with the client', async () => {
    expect(product.address).toMatch(/^http:\/\/127\.0\.0\.1:\d+\/app$/);
    expect(product.output()).toContain(`No display found: open ${product.address} in a browser. Press Ctrl+C to stop.`);
    const answer = await fetch(product.address);
    expect(answer.status).toBe(200);
    expect(await answer.text()).toContain('<div id="root">');
  });

  it('Ann and Bob sign up through the pages, each saving the phrase file, and sign in', async () => {
    for (const [person, first] of [[ann, 'Ann'], [bob, 'Bob']] as const) {
      person.username = `${first.toLowerCase()}${stamp}`;
      const page = await freshPage();
      const errors = collectPageErrors(page);
      await page.goto(`${journey.server.url}/app/auth/sign-up`);
      await reachPhraseStep(page, person.username, person.password, { firstName: first, lastName: 'Tester' });
      person.phrase = await shownPhrase(page);
      expect(isValidPhrase(person.phrase)).toBe(true);
      if (person === ann) await shot(page, 'sign-up');
      const file = await downloadAndProceed(page);
      expect(file).toEqual({ name: PHRASE_FILE, content: person.phrase });
      await expect.poll(() => pathOf(page), SOON).toBe('/auth/welcome');
      await page.getByText('Welcome to Velmor Mail!', { exact: true }).waitFor(SOON);
      if (person === ann) await shot(page, 'welcome');
      await page.getByRole('link', { name: 'Sign in now!' }).click();
      await signInWithPassword(page, person.username, person.password);
      await expect.poll(() => inMailbox(page), SENT).toBe(true);
      await page.locator('.sidebar-compose').waitFor(SOON);
      person.account = await sessionOf(page, person);
      expect(errors).toEqual([]);
      await page.context().close();
    }
  });

  it('Ann sends Bob plain mail with an attachment; Bob sees it in his mailbox and reads it', async () => {
    const { mail, form } = await composeTo(journey, ann.account, [bob.account.address], 'Picnic plans', 'Bring the basket');
    await form.locator('[data-testid="composer-attach-input"]').setInputFiles([
      { name: 'route.txt', mimeType: 'text/plain', buffer: Buffer.from('left at the old oak\n') },
    ]);
    await expect.poll(() => form.locator('.composer-attachments li').count(), SOON).toBe(1);
    await form.locator('button[title="Send message"]').click();
    await form.waitFor({ state: 'detached', ...SENT });
    expect(mail.errors).toEqual([]);
    await mail.close();

    const received = await arrived(journey.server.url, bob.account, 'INBOX', 'Picnic plans');
    expect(received.from.address).toBe(ann.account.address);
    expect(received.attachments?.map((entry) => entry.filename)).toEqual(['route.txt']);

    const box = await openMailPage(journey, bob.account, `/app/mailbox/${received.mailbox}`);
    await expect.poll(() => rowSubjects(box.page), SOON).toEqual(['Picnic plans']);
    await shot(box.page, 'mailbox');
    await box.page.locator('ul[aria-label="Messages"] > li[data-message]').first().click();
    await expect.poll(async () => (await bodyTexts(box.page)).join('|'), SENT).toContain('Bring the basket');
    await box.page.getByRole('button', { name: 'Download route.txt' }).waitFor(SOON);
    await shot(box.page, 'reader');
    expect(box.errors).toEqual([]);
    await box.close();
  });

  it('Ann sends Bob end-to-end mail; only the two of them can read it', async () => {
    const { mail, page, form } = await composeTo(journey, ann.account, [bob.account.address], 'Sealed secret', 'Only Bob reads this');
    await protectionTrigger(form).click();
    const menu = page.getByRole('dialog', { name: 'Encryption options' });
    await menu.getByRole('button', { name: 'Velmor encryption' }).waitFor(SOON);
    await shot(page, 'composer-protection');
    await menu.getByRole('button', { name: 'Velmor encryption' }).click();
    await unlockSecureMode(page, ann.password);
    await expect.poll(() => protectionTrigger(form).innerText(), SOON).toBe('Velmor encryption');
    await form.locator('button[title="Send message"]').click();
    await page.getByText('Message sent securely').waitFor(SENT);
    expect(mail.errors).toEqual([]);
    await mail.close();

    const received = await arrived(journey.server.url, bob.account, 'INBOX', 'Sealed secret');
    expect(received).toMatchObject({ encrypted: true, encryptionType: 'a2a' });
    expect(htmlOf(received)).not.toContain('Only Bob reads this');
    const reader = await openMailPage(journey, bob.account, `/app/mailbox/${received.mailbox}/message/${received.id}`);
    await unlockSecureMode(reader.page, bob.password);
    await expect.poll(async () => (await bodyTexts(reader.page)).join('|'), SENT).toContain('Only Bob reads this');
    expect(reader.errors).toEqual([]);
    await reader.close();
  });

  it('Ann sends Bob password-protected mail; Bob unlocks it with the password', async () => {
    const { mail, page, form } = await composeTo(journey, ann.account, [bob.account.address], 'Locked note', 'The code is 4711');
    await protectionTrigger(form).click();
    await page.getByRole('dialog', { name: 'Encryption options' }).getByRole('button', { name: 'Encrypt by password' }).click();
    await form.locator('button[title="Send message"]').click();
    const dialog = page.getByRole('dialog', { name: 'Encrypt message by password' });
    await dialog.waitFor(SOON);
    await shot(page, 'password-dialog');
    await fillPasswordDialog(page, 'Encrypt message by password', 'river-stone-9', 'where we met');
    await form.waitFor({ state: 'detached', ...SENT });
    expect(mail.errors).toEqual([]);
    await mail.close();

    const received = await arrived(journey.server.url, bob.account, 'INBOX', 'Locked note');
    expect(received.encryptionType).toBe('password');
    expect(htmlOf(received)).not.toContain('4711');
    const reader = await openMailPage(journey, bob.account, `/app/mailbox/${received.mailbox}/message/${received.id}`);
    const unlock = reader.page.getByRole('dialog', { name: 'Unlock message' });
    await unlock.waitFor(SOON);
    expect(await unlock.getByLabel('Password hint').inputValue()).toBe('where we met');
    await unlock.getByLabel('Password', { exact: true }).fill('river-stone-9');
    await unlock.getByRole('button', { name: 'Unlock' }).click();
    await expect.poll(async () => (await bodyTexts(reader.page)).join('|'), SENT).toContain('The code is 4711');
    expect(reader.errors).toEqual([]);
    await reader.close();
  });

  it('Ann sends Bob file-protected mail with an attachment; the archive opens with its password', async () => {
    const { mail, page, form } = await composeTo(journey, ann.account, [bob.account.address], 'Archive inside', 'Contract attached');
    await form.locator('[data-testid="composer-attach-input"]').setInputFiles([
      { name: 'contract.txt', mimeType: 'text/plain', buffer: Buffer.from('signed\n') },
    ]);
    await expect.poll(() => form.locator('.composer-attachments li').count(), SOON).toBe(1);
    await protectionTrigger(form).click();
    await page.getByRole('dialog', { name: 'Encryption options' }).getByRole('button', { name: 'Encrypt as file' }).click();
    await form.locator('button[title="Send message"]').click();
    await fillPasswordDialog(page, 'Encrypt message as file', 'zip-pass-7', 'the usual');
    await form.waitFor({ state: 'detached', ...SENT });
    expect(mail.errors).toEqual([]);
    await mail.close();

    const received = await arrived(journey.server.url, bob.account, 'INBOX', 'Archive inside');
    expect(received.encryptionType).toBe('file');
    expect(received.attachments?.map((entry) => entry.filename)).toEqual(['Encrypted file.zip']);
    const download = await fetch(
      `${journey.server.url}/v1/mailboxes/${received.mailbox}/messages/${received.id}/attachments/${received.attachments![0].id}`,
      { headers: { Authorization: `Bearer ${bob.account.accessToken}` } },
    );
    expect(download.status).toBe(200);
    const dir = mkdtempSync(path.join(tmpdir(), 'velmor-acceptance-zip-'));
    try {
      const archive = path.join(dir, 'archive.zip');
      writeFileSync(archive, Buffer.from(await download.arrayBuffer()));
      const contract = execFileSync('7z', ['x', '-so', '-pzip-pass-7', archive, 'contract.txt']).toString();
      expect(contract).toBe('signed\n');
      expect(execFileSync('7z', ['x', '-so', '-pzip-pass-7', archive, 'email.html']).toString()).toContain('Contract attached');
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  it('Bob replies in the thread and Ann sees both messages of the conversation', async () => {
    const original = await arrived(journey.server.url, bob.account, 'INBOX', 'Picnic plans');
    const reader = await openMailPage(journey, bob.account, `/app/mailbox/${original.mailbox}/message/${original.id}`);
    await reader.page.locator('.reader-actions button', { hasText: 'Reply' }).click();
    const form = reader.page.locator('form[aria-label="Reply composer"]');
    await expect
      .poll(() => reader.page.evaluate(() => document.activeElement?.classList.contains('jodit-wysiwyg') ?? false), SENT)
      .toBe(true);
    await form.locator('.jodit-wysiwyg').pressSequentially('I will bring lemonade');
    await form.locator('button[title="Send message"]').click();
    await form.waitFor({ state: 'detached', ...SENT });
    expect(reader.errors).toEqual([]);
    await reader.close();

    // the reply keeps the subject; Ann's own message sits in her Sent folder
    const reply = await arrived(journey.server.url, ann.account, 'INBOX', 'Picnic plans');
    expect(reply.from.address).toBe(bob.account.address);
    const page = await openMailPage(journey, ann.account, `/app/mailbox/${reply.mailbox}/message/${reply.id}`);
    await expect.poll(async () => (await bodyTexts(page.page)).join('|'), SENT).toContain('I will bring lemonade');
    // the conversation holds Ann's own message too, collapsed or open
    await expect.poll(() => page.page.getByText('Bring the basket').count(), SOON).toBeGreaterThan(0);
    await shot(page.page, 'thread');
    await page.close();
  });

  it('Ann finds a message by searching', async () => {
    const inbox = await mailboxByPath(journey.server.url, ann.account, 'INBOX');
    const { page, errors, close } = await openMailPage(journey, ann.account, `/app/mailbox/${inbox.id}`);
    await expect.poll(async () => (await rowSubjects(page)).length, SOON).toBeGreaterThan(0);
    await page.getByRole('searchbox', { name: 'Search' }).click();
    await typeSearch(page, 'lemonade');
    await page.getByRole('searchbox', { name: 'Search' }).press('Enter');
    await expect.poll(() => rowSubjects(page), SENT).toEqual(['Picnic plans']);
    await shot(page, 'search');
    expect(errors).toEqual([]);
    await close();
  });

  it('Bob files a message into a new folder, then trashes it and deletes it forever', async () => {
    const inbox = await mailboxByPath(journey.server.url, bob.account, 'INBOX');
    const { page, errors, close } = await openMailPage(journey, bob.account, `/app/mailbox/${inbox.id}`);
    await page.getByRole('button', { name: 'Create new folder' }).click();
    const create = page.getByRole('dialog', { name: 'Create new folder' });
    await create.getByRole('textbox').fill('Outings');
    await create.getByRole('button', { name: 'Create' }).click();
    await expect.poll(() => page.getByRole('link', { name: 'Outings', exact: true }).count(), SOON).toBe(1);
    const folder = await mailboxByPath(journey.server.url, bob.account, 'Outings');
    const trash = await mailboxByPath(journey.server.url, bob.account, 'Trash');

    await expect.poll(() => rowSubjects(page), SOON).toContain('Picnic plans');
    await page.locator('ul[aria-label="Messages"] > li[data-message]', { hasText: 'Picnic plans' }).click();
    await page.getByRole('toolbar').getByRole('button', { name: 'Move to' }).click();
    await page.getByRole('dialog', { name: 'Move to' }).getByRole('button', { name: 'Outings' }).click();
    await expect.poll(() => pathOf(page), SOON).toMatch(new RegExp(`^/mailbox/${folder.id}/message/\\d+$`));

    await page.getByRole('toolbar').getByRole('button', { name: 'Trash', exact: true }).click();
    await expect.poll(() => pathOf(page), SOON).toMatch(new RegExp(`^/mailbox/${trash.id}/message/\\d+$`));
    await page.getByRole('toolbar').getByRole('button', { name: 'Delete forever' }).click();
    await expect.poll(() => pathOf(page), SOON).toBe(`/mailbox/${trash.id}`);
    await expect.poll(async () => (await mailboxByPath(journey.server.url, bob.account, 'Trash')).total, SOON).toBe(0);
    expect((await mailboxByPath(journey.server.url, bob.account, 'Outings')).total).toBe(0);
    expect(errors).toEqual([]);
    await close();
  });

  it('Ann creates an alias in the settings and receives mail at it', async () => {
    const inbox = await mailboxByPath(journey.server.url, ann.account, 'INBOX');
    const { page, errors, close } = await openMailPage(journey, ann.account, `/app/mailbox/${inbox.id}`);
    await openSettings(page);
    await page.getByRole('dialog', { name: 'Settings' }).getByText('Default email address').waitFor(SOON);
    await shot(page, 'settings');
    await page.getByRole('navigation', { name: 'Settings sections' }).getByRole('button', { name: 'Addresses & Aliases' }).click();
    await page.getByRole('button', { name: 'Create alias' }).click();
    const verify = page.getByRole('dialog', { name: 'Verify with password' });
    await verify.getByLabel('Account password').fill(ann.password);
    await verify.getByRole('button', { name: 'Verify' }).click();
    const create = page.getByRole('dialog', { name: 'Create alias' });
    const alias = `shop${stamp}`;
    await create.getByLabel('Username').fill(alias);
    await create.getByLabel('Name (publicly visible)').fill('Shopping');
    await create.getByRole('button', { name: 'Create' }).click();
    await expect.poll(() => page.getByText('New alias has been created').count(), SENT).toBe(1);
    expect(errors).toEqual([]);
    await close();

    const sent = await composeTo(journey, bob.account, [`${alias}@velmor.test`], 'To the alias', 'Found this shop');
    await sent.form.locator('button[title="Send message"]').click();
    await sent.form.waitFor({ state: 'detached', ...SENT });
    await sent.mail.close();
    const received = await arrived(journey.server.url, ann.account, 'INBOX', 'To the alias');
    expect(received.to?.map((entry) => entry.address)).toEqual([`${alias}@velmor.test`]);
  });

  it('Bob turns on two-factor and signs in again with the authenticator code', async () => {
    const page = await freshPage();
    const errors = collectPageErrors(page);
    let secret = '';
    page.on('response', async (response) => {
      if (response.request().method() === 'POST' && response.url().endsWith('/v1/auth/2fa/totp')) secret = (await response.json()).secret;
    });
    await page.goto(`${journey.server.url}/app/auth/sign-in`);
    await signInWithPassword(page, bob.username, bob.password);
    await expect.poll(() => inMailbox(page), SENT).toBe(true);
    await openSettings(page, 'Security');
    const toggle = page.getByRole('switch', { name: 'Two-Factor Authentication' });
    await expect.poll(() => toggle.getAttribute('aria-checked'), SOON).toBe('false');
    await shot(page, 'security');
    await toggle.click();
    const verify = page.getByRole('dialog', { name: 'Verify your identity' });
    await verify.getByLabel('Account password').fill(bob.password);
    await verify.getByRole('button', { name: 'Verify' }).click();
    const setup = page.getByRole('dialog', { name: 'Turn on 2FA' });
    await expect.poll(() => setup.getByRole('img').count(), SOON).toBe(1);
    await expect.poll(() => secret, SOON).not.toBe('');
    await shot(page, 'security-2fa-setup');
    await setup.getByRole('button', { name: 'Submit' }).click();
    const codeDialog = page.getByRole('dialog', { name: 'Verify code' });
    await codeDialog.getByRole('group', { name: 'Verification code' }).getByRole('textbox').first().click();
    await page.keyboard.type(totp(secret));
    await codeDialog.getByRole('button', { name: 'Submit' }).click();
    const done = page.getByRole('dialog', { name: '2-Factor Authentication is enabled' });
    await expect.poll(() => done.count(), SOON).toBe(1);
    await done.getByRole('button', { name: 'Got it' }).click();
    await expect.poll(() => toggle.getAttribute('aria-checked'), SOON).toBe('true');

    await page.keyboard.press('Escape');
    await page.mouse.click(5, 5);
    await logOut(page);
    await signInWithPassword(page, bob.username, bob.password);
    await expect.poll(() => page.getByText('Code from Authenticator').count(), SOON).toBe(1);
    await page.getByRole('button', { name: 'Continue' }).click();
    // enabling spent the current step
    await page.keyboard.type(totp(secret, 1));
    await page.getByRole('button', { name: 'Sign in', exact: true }).click();
    await expect.poll(() => inMailbox(page), SENT).toBe(true);
    bob.account = await sessionOf(page, bob);
    expect(errors.filter((error) => !/status of 4\d\d/.test(error))).toEqual([]);
    await page.context().close();
  });

  it('leaves no draft behind for any of the messages Ann sent', async () => {
    const drafts = await mailboxByPath(journey.server.url, ann.account, 'Drafts');
    expect((await listAll(journey.server.url, ann.account, drafts.id)).map((message) => message.subject)).toEqual([]);
  });

  it('Ann recovers her account with her phrase; the new password signs in and the old one does not', async () => {
    const page = await freshPage();
    const errors = collectPageErrors(page);
    await page.goto(`${journey.server.url}/app/auth/sign-in`);
    await page.getByLabel('Email address').fill(ann.username);
    await submit(page);
    await page.getByRole('link', { name: 'Forgot password?' }).click();
    await expect.poll(() => pathOf(page), SOON).toBe('/auth/recovery');
    await page.getByLabel('Your Seed Phrase').waitFor(SOON);
    await shot(page, 'recovery');
    const newPassword = 'Ann-second-pass8';
    await enterPhraseAndPassword(page, ann.phrase, newPassword);
    await expect.poll(() => page.getByText('Account Recovery Done').count(), SENT).toBe(1);
    await shot(page, 'recovery-done');

    const old = await fetch(`${journey.server.url}/v1/auth/sign-in`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ username: ann.username, password: hashSHA256(ann.password) }),
    });
    expect(old.status).toBe(401);
    ann.password = newPassword;
    await page.getByRole('button', { name: 'Sign in now!' }).click();
    await submit(page);
    await page.getByLabel('Your password').fill(newPassword);
    await page.getByRole('button', { name: 'Sign In', exact: true }).click();
    await expect.poll(() => inMailbox(page), SENT).toBe(true);
    // her mail is still there and still hers to read
    await expect.poll(() => rowSubjects(page), SENT).toContain('To the alias');
    ann.account = await sessionOf(page, ann);
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it('Bob deletes his account and ends on the deleted page', async () => {
    const page = await freshPage();
    const errors = collectPageErrors(page);
    await page.goto(`${journey.server.url}/app/auth/sign-in`);
    await signInWithPassword(page, bob.username, bob.password);
    await expect.poll(() => page.getByText('Code from Authenticator').count(), SOON).toBe(1);
    await page.getByLabel('Seed phrase').check();
    await page.getByRole('button', { name: 'Continue' }).click();
    await page.getByLabel('Your Seed Phrase').fill(bob.phrase);
    await page.getByRole('button', { name: 'Sign in', exact: true }).click();
    await expect.poll(() => inMailbox(page), SENT).toBe(true);

    await openSettings(page);
    const settings = page.getByRole('dialog', { name: 'Settings' });
    await settings.getByText('Default email address').waitFor(SOON);
    await settings.getByRole('button', { name: 'Delete', exact: true }).click();
    await page.getByRole('dialog', { name: 'Delete Velmor Email account' }).getByRole('button', { name: 'Delete', exact: true }).click();
    const verify = page.getByRole('dialog', { name: 'Verify your identity' });
    await verify.getByLabel('Account password').fill(bob.password);
    await verify.getByRole('button', { name: 'Verify' }).click();
    await page.getByRole('dialog', { name: 'Account deleting' }).getByRole('button', { name: 'Delete my account' }).click();
    await expect.poll(() => pathOf(page), SENT).toBe('/auth/deleted');
    await page.getByRole('heading', { name: 'Your account is deleted' }).waitFor(SOON);
    await shot(page, 'deleted');
    expect((await api(journey.server.url, 'GET', '/users/profile', { token: bob.account.accessToken })).status).toBe(401);
    expect(errors.filter((error) => !/status of 4\d\d/.test(error))).toEqual([]);
    await page.context().close();
  });

  it('stops on Ctrl+C, and the address no longer answers', async () => {
    const exited = new Promise<number | null>((resolve) => {
      if (product.child.exitCode !== null) resolve(product.child.exitCode);
      else product.child.once('exit', (code) => resolve(code));
    });
    // a terminal sends Ctrl+C to the whole foreground group
    process.kill(-product.child.pid!, 'SIGINT');
    const code = await Promise.race([exited, new Promise<string>((resolve) => setTimeout(() => resolve('still running'), 15_000))]);
    expect(code).not.toBe('still running');
    await expect(fetch(product.address)).rejects.toThrow();
  });
});
