import { describe, expect, it } from 'vitest';
import type { Request } from 'playwright-core';
import { encryptAES256CBC } from '../../client/crypto/aesText';
import { encryptECIES, encryptSecretECIES } from '../../client/crypto/ecies';
import { generateSecretKey } from '../../client/crypto/message';
import { encryptAES256P } from '../../client/crypto/passwordMessage';
import { toUncompressedPublicKey } from '../../client/crypto/publicKeys';
import { api, createAccount, storeSession, type Account } from './support/account';
import { collectPageErrors, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { bodyTexts } from './support/mail';

const journey = useServiceAndBrowser();
const SOON = { timeout: 10_000 };

interface Box {
  id: string;
  path: string;
}
interface Listed {
  id: number;
  mailbox: string;
  subject: string;
  thread: string;
}

async function mailboxes(account: Account): Promise<Record<string, string>> {
  const { data } = await api<{ results: Box[] }>(journey.server.url, 'GET', '/mailboxes', { token: account.accessToken });
  return Object.fromEntries(data.results.map((box) => [box.path, box.id]));
}

async function listOf(account: Account, mailbox: string): Promise<Listed[]> {
  const { data } = await api<{ results: Listed[] }>(journey.server.url, 'GET', `/mailboxes/${mailbox}/messages`, {
    token: account.accessToken,
  });
  return data.results;
}

const party = (account: Account) => ({ address: account.address, name: account.address });

async function send(from: Account, to: Account, fields: Record<string, unknown>, path = '/messages/submit') {
  const { status, data } = await api<{ id: number; mailbox: string }>(journey.server.url, 'POST', path, {
    token: from.accessToken,
    body: { from: party(from), to: [party(to)], cc: [], bcc: [], attachments: [], captcha: '', ...fields },
  });
  expect(status, JSON.stringify(data)).toBe(200);
  return data;
}

/** The newest message of the inbox with this subject. */
async function received(account: Account, subject: string): Promise<Listed> {
  const inbox = (await mailboxes(account)).INBOX;
  const found = (await listOf(account, inbox)).find((message) => message.subject === subject);
  if (!found) throw new Error(`no message "${subject}" in the inbox`);
  return found;
}

async function openReader(account: Account, message: Pick<Listed, 'id' | 'mailbox'>) {
  const page = await (await journey.browser.newContext({ acceptDownloads: true })).newPage();
  const errors = collectPageErrors(page);
  const changes: Request[] = [];
  page.on('request', (request) => {
    if (request.url().endsWith('/v1/mailboxes/messages')) changes.push(request);
  });
  await storeSession(page, journey.server.url, account);
  await page.goto(`${journey.server.url}/app/mailbox/${message.mailbox}/message/${message.id}`);
  return { page, errors, changes };
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
const b64 = (text: string) => Buffer.from(text).toString('base64');
const PIXEL = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';

describe('reading a message', () => {
  it('shows the body in isolation with its quote folded, lists file attachments and saves their bytes', async () => {
    const [ann, bob] = [await createAccount(journey.server.url), await createAccount(journey.server.url)];
    await send(ann, bob, {
      subject: 'Quarterly & figures',
      html:
        '<p>Numbers attached.</p><style>p{color:red}</style><p><a href="mailto:x@y.test">write</a><img src="cid:gone"></p>' +
        '<div class="wrapper"><div>Earlier:</div><blockquote>the old text</blockquote></div>',
      attachments: [
        { filename: 'notes.txt', contentType: 'text/plain', content: b64('exact bytes\n'), contentDisposition: 'attachment' },
        { filename: 'REPORT.PDF', contentType: 'application/pdf', content: b64('%PDF-1.4\n'), contentDisposition: 'attachment' },
        { filename: 'dot.png', contentType: 'image/png', content: PIXEL, contentDisposition: 'inline', cid: 'dot' },
        { filename: 'photo.png', contentType: 'image/png', content: PIXEL, contentDisposition: 'attachment' },
      ],
    });
    const message = await received(bob, 'Quarterly & figures');
    const { page, errors, changes } = await openReader(bob, message);

    await expect.poll(() => page.getByRole('heading', { name: 'Quarterly & figures' }).count(), SOON).toBe(1);
    await expect.poll(async () => (await bodyTexts(page)).join('|'), SOON).toContain('Numbers attached.');
    expect((await bodyTexts(page)).join('|')).not.toContain('the old text');
    // the message's own style sheet stays inside its root
    expect(await page.evaluate(() => getComputedStyle(document.body).color)).not.toBe('rgb(255, 0, 0)');
    const link = await page.evaluate(() => document.querySelector('[data-testid="message-body"]')!.shadowRoot!.querySelector('a')!.getAttribute('href'));
    expect(link).toBeNull();

    await page.getByRole('button', { name: 'Show expanded content' }).click();
    await expect.poll(async () => (await bodyTexts(page)).join('|'), SOON).toContain('the old text');

    // the inline image is not listed
    expect(await page.getByRole('button', { name: /^Download / }).count()).toBe(3);
    // pictures open in the gallery, whose code arrives only now
    await page.locator('.reader-attachments a[data-lightbox]', { hasText: 'photo.png' }).click();
    await expect.poll(() => page.locator('.yarl__root').count(), SOON).toBe(1);
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.yarl__root').count(), SOON).toBe(0);
    const download = page.waitForEvent('download');
    await page.getByRole('button', { name: 'Download notes.txt' }).click();
    const file = await download;
    expect(file.suggestedFilename()).toBe('notes.txt');
    const { readFile } = await import('node:fs/promises');
    expect(await readFile((await file.path())!, 'utf8')).toBe('exact bytes\n');

    // opening marked exactly this message seen
    const seen = changes.map((request) => request.postDataJSON()).find((body) => body.seen === true);
    expect(seen).toEqual({ batch: [{ mailbox: message.mailbox, uid: message.id }], seen: true });
    await saveScreenshot(page, 'reader');
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it('shows the conversation around the message and flips its order', async () => {
    const [ann, bob] = [await createAccount(journey.server.url), await createAccount(journey.server.url)];
    await send(ann, bob, { subject: 'Plan', html: '<p>first from ann</p>' });
    const first = await received(bob, 'Plan');
    // dates have whole seconds, and messages of the same instant are not listed around each other
    await sleep(1100);
    await send(bob, ann, { subject: 'Re: Plan', html: '<p>reply from bob</p>', reference: { action: 'reply', mailbox: first.mailbox, id: first.id } });
    const atAnn = await received(ann, 'Re: Plan');
    await sleep(1100);
    await send(ann, bob, { subject: 'Re: Re: Plan', html: '<p>second from ann</p>', reference: { action: 'reply', mailbox: atAnn.mailbox, id: atAnn.id } });
    const last = await received(bob, 'Re: Re: Plan');

    const { page, errors } = await openReader(bob, last);
    await expect.poll(() => page.getByRole('heading', { name: 'Re: Re: Plan' }).count(), SOON).toBe(1);
    // the earlier unread message starts open; bob's own reply is collapsed with its preview
    await expect.poll(async () => (await bodyTexts(page)).join('|'), SOON).toBe('first from ann|second from ann');
    await page.getByText('reply from bob').click();
    await expect.poll(async () => (await bodyTexts(page)).join('|'), SOON).toBe('first from ann|reply from bob|second from ann');

    await page.getByRole('button', { name: 'Oldest first' }).click();
    await expect.poll(async () => (await bodyTexts(page)).join('|'), SOON).toBe('second from ann|reply from bob|first from ann');
    expect(await page.getByRole('button', { name: 'Newest first' }).count()).toBe(1);

    // a thread selection stays in the reader: the browser's back button leaves it behind
    await page.goto(`${journey.server.url}/app/mailbox/${last.mailbox}`);
    await page.getByText('Re: Re: Plan').first().click();
    await expect.poll(() => page.getByRole('checkbox', { name: 'Select message' }).count(), SOON).toBeGreaterThan(0);
    await page.getByRole('checkbox', { name: 'Select message' }).first().check();
    await page.goBack();
    await expect.poll(() => page.getByRole('list', { name: 'Messages' }).count(), SOON).toBe(1);
    expect(await page.getByRole('button', { name: 'Clear selection' }).count()).toBe(0);
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it('folds a long conversation to its first and last message around "Show 8 more"', async () => {
    const [ann, bob] = [await createAccount(journey.server.url), await createAccount(journey.server.url)];
    const first = await send(ann, bob, { subject: 'Series', html: '<p>part 1</p>' });
    for (let part = 2; part <= 11; part++) {
      await sleep(1100);
      await send(ann, bob, { subject: 'Series', html: `<p>part ${part}</p>`, reference: { action: 'reply', mailbox: first.mailbox, id: first.id } });
    }
    const inbox = (await mailboxes(bob)).INBOX;
    const newest = (await listOf(bob, inbox)).find((message) => message.subject === 'Series')!;
    const { page, errors } = await openReader(bob, newest);
    await expect.poll(() => page.getByRole('button', { name: 'Show 8 more' }).count(), SOON).toBe(1);
    // first and last of the ten earlier parts are open (unread); the shown part follows
    await expect.poll(async () => (await bodyTexts(page)).join('|'), SOON).toBe('part 1|part 10|part 11');
    await page.getByRole('button', { name: 'Show 8 more' }).click();
    await expect.poll(async () => (await bodyTexts(page)).length, SOON).toBe(11);
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it('moves to a folder from the toolbar and to Junk from the message menu, following the message', async () => {
    const [ann, bob] = [await createAccount(journey.server.url), await createAccount(journey.server.url)];
    const { data: folder } = await api<Box>(journey.server.url, 'POST', '/mailboxes', { token: bob.accessToken, body: { path: 'Projects' } });
    await send(ann, bob, { subject: 'File me', html: '<p>f</p>' });
    const message = await received(bob, 'File me');
    const boxes = await mailboxes(bob);
    const { page, errors } = await openReader(bob, message);
    await page.getByRole('toolbar').getByRole('button', { name: 'Move to' }).click();
    await page.getByRole('dialog', { name: 'Move to' }).getByRole('button', { name: 'Projects' }).click();
    await expect.poll(() => new URL(page.url()).pathname, SOON).toMatch(new RegExp(`^/mailbox/${folder.id}/message/\\d+$`));
    expect((await listOf(bob, folder.id)).map((entry) => entry.subject)).toEqual(['File me']);

    await page.getByRole('button', { name: 'Choose action' }).click();
    await page.getByRole('menuitem', { name: 'Junk' }).click();
    await expect.poll(() => new URL(page.url()).pathname, SOON).toMatch(new RegExp(`^/mailbox/${boxes.Junk}/message/\\d+$`));
    expect(await listOf(bob, folder.id)).toHaveLength(0);
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it('trashes from the toolbar, then deletes forever from Trash without a move', async () => {
    const [ann, bob] = [await createAccount(journey.server.url), await createAccount(journey.server.url)];
    await send(ann, bob, { subject: 'Throw away', html: '<p>bye</p>' });
    const message = await received(bob, 'Throw away');
    const boxes = await mailboxes(bob);
    const { page } = await openReader(bob, message);
    await page.getByRole('toolbar').getByRole('button', { name: 'Trash', exact: true }).click();
    await expect.poll(() => new URL(page.url()).pathname, SOON).toMatch(new RegExp(`^/mailbox/${boxes.Trash}/message/\\d+$`));
    expect(await listOf(bob, boxes.INBOX)).toHaveLength(0);

    const moves: string[] = [];
    page.on('request', (request) => {
      if (request.method() === 'PUT' || request.method() === 'DELETE') moves.push(request.method());
    });
    await page.getByRole('toolbar').getByRole('button', { name: 'Delete forever' }).click();
    await expect.poll(() => new URL(page.url()).pathname, SOON).toBe(`/mailbox/${boxes.Trash}`);
    expect(moves).toEqual(['DELETE']);
    await expect.poll(async () => (await listOf(bob, boxes.Trash)).length, SOON).toBe(0);
    await page.context().close();
  });
});

describe('password-protected mail', () => {
  it('asks for the password, refuses a wrong one and shows the content with the right one', async () => {
    const [ann, bob] = [await createAccount(journey.server.url), await createAccount(journey.server.url)];
    const text = await encryptAES256P(JSON.stringify({ html: '<p>for your eyes</p>', attachments: [] }), 'open sesame');
    const expiry = new Date(Date.now() + 86_400_000).toISOString().replace(/\.\d+Z$/, 'Z');
    await send(
      ann,
      bob,
      { subject: 'Locked', html: '<p>notice</p>', text, hint: 'the cave', expiredAt: expiry },
      '/messages/password-encrypted/submit',
    );
    const message = await received(bob, 'Locked');
    const { page, errors } = await openReader(bob, message);
    const dialog = page.getByRole('dialog', { name: 'Unlock message' });
    await expect.poll(() => dialog.count(), SOON).toBe(1);
    expect(await dialog.getByLabel('Password hint').inputValue()).toBe('the cave');

    await dialog.getByLabel('Password', { exact: true }).fill('wrong');
    await dialog.getByRole('button', { name: 'Unlock' }).click();
    await expect.poll(() => dialog.getByText('The password is incorrect. Please try again.').count(), SOON).toBe(1);

    await dialog.getByLabel('Password', { exact: true }).fill('open sesame');
    await dialog.getByLabel('Password', { exact: true }).press('Enter');
    await expect.poll(async () => (await bodyTexts(page)).join('|'), SOON).toBe('for your eyes');
    expect(await dialog.count()).toBe(0);
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it('shows the expired dialog once the expiry has passed, and its button returns to the mailbox', async () => {
    const [ann, bob] = [await createAccount(journey.server.url), await createAccount(journey.server.url)];
    const text = await encryptAES256P(JSON.stringify({ html: '<p>x</p>' }), 'pw');
    const expiry = new Date(Date.now() + 2_000).toISOString().replace(/\.\d+Z$/, 'Z');
    await send(ann, bob, { subject: 'Short-lived', html: '<p>n</p>', text, hint: '', expiredAt: expiry }, '/messages/password-encrypted/submit');
    const message = await received(bob, 'Short-lived');
    await sleep(3_000);
    const { page } = await openReader(bob, message);
    const dialog = page.getByRole('dialog', { name: 'Message is expired' });
    await expect.poll(() => dialog.count(), SOON).toBe(1);
    expect(await page.getByRole('dialog', { name: 'Unlock message' }).count()).toBe(0);
    await dialog.getByRole('button', { name: 'Got it!' }).click();
    await expect.poll(() => new URL(page.url()).pathname, SOON).toBe(`/mailbox/${message.mailbox}`);
    await page.context().close();
  });

  it('cancelling the prompt returns to the mailbox', async () => {
    const [ann, bob] = [await createAccount(journey.server.url), await createAccount(journey.server.url)];
    const text = await encryptAES256P(JSON.stringify({ html: '<p>x</p>' }), 'pw');
    const expiry = new Date(Date.now() + 86_400_000).toISOString().replace(/\.\d+Z$/, 'Z');
    await send(ann, bob, { subject: 'Locked 2', html: '<p>n</p>', text, hint: '', expiredAt: expiry }, '/messages/password-encrypted/submit');
    const message = await received(bob, 'Locked 2');
    const { page } = await openReader(bob, message);
    const dialog = page.getByRole('dialog', { name: 'Unlock message' });
    await expect.poll(() => dialog.count(), SOON).toBe(1);
    expect(await dialog.getByLabel('Password hint').count()).toBe(0);
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await expect.poll(() => new URL(page.url()).pathname, SOON).toBe(`/mailbox/${message.mailbox}`);
    await page.context().close();
  });
});

describe('end-to-end mail', () => {
  it('asks for the account password, refuses a wrong one, then decrypts the body', async () => {
    const [ann, bob] = [await createAccount(journey.server.url), await createAccount(journey.server.url)];
    const keyOf = async (account: Account) =>
      (await api<{ publicKey: string }>(journey.server.url, 'GET', `/addresses/public-key?address=${encodeURIComponent(account.address)}`, {
        token: ann.accessToken,
      })).data.publicKey;
    const messageKey = generateSecretKey();
    const text = await encryptAES256CBC('<p>only for bob</p>', messageKey);
    await send(ann, bob, {
      subject: 'Sealed',
      html: text,
      text,
      encrypted: true,
      encryptionType: 'a2a',
      from: { ...party(ann), secret: await encryptSecretECIES(messageKey, await keyOf(ann)) },
      to: [{ ...party(bob), secret: await encryptECIES(messageKey, toUncompressedPublicKey(await keyOf(bob))) }],
    });
    const message = await received(bob, 'Sealed');
    const { page, errors } = await openReader(bob, message);

    const prompt = page.getByRole('dialog', { name: 'Enter your password' });
    await expect.poll(() => prompt.count(), SOON).toBe(1);
    expect(await prompt.getByText('To open Velmor encrypted emails, you need to enable secure mode by entering the password for your account.').count()).toBe(1);
    expect(await bodyTexts(page)).toEqual([]);
    await prompt.getByLabel('Account password').fill('not-it');
    await prompt.getByRole('button', { name: 'Verify' }).click();
    await expect.poll(() => prompt.getByText('The password is incorrect. Please try again.').count(), SOON).toBe(1);
    await prompt.getByLabel('Account password').fill(bob.password);
    await prompt.getByRole('button', { name: 'Verify' }).click();

    await expect.poll(async () => (await bodyTexts(page)).join('|'), SOON).toBe('only for bob');
    expect(await page.getByText('Velmor', { exact: true }).count()).toBe(1);
    expect(errors).toEqual([]);
    await page.context().close();
  });
});
