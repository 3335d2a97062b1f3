import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { api, createAccount, type Account } from './support/account';
import { saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { arrived, findIn, htmlOf, listAll, mailboxByPath, openMailPage, seedMail, type MailPage } from './support/mail';

const journey = useServiceAndBrowser();
const SOON = { timeout: 10_000 };
// Sending runs a whole request round; the machine may be busy.
const SENT = { timeout: 20_000 };

const url = () => journey.server.url;

async function openInbox(account: Account): Promise<MailPage> {
  const inbox = await mailboxByPath(url(), account, 'INBOX');
  const mail = await openMailPage(journey, account, `/app/mailbox/${inbox.id}`);
  await mail.page.locator('.sidebar-compose').waitFor(SOON);
  return mail;
}

/** The editor takes focus once it is ready; fields are used only after that. */
async function editorReady(page: Page) {
  await expect
    .poll(() => page.evaluate(() => document.activeElement?.classList.contains('jodit-wysiwyg') ?? false), SOON)
    .toBe(true);
}

async function newComposer(page: Page) {
  await page.locator('.sidebar-compose').click();
  await editorReady(page);
  return composer(page);
}

function composer(page: Page) {
  return page.locator('form[aria-label="Composer"]').last();
}

async function addRecipient(form: ReturnType<typeof composer>, address: string, key = 'Enter') {
  const input = form.locator('[data-field="to"] input');
  await input.fill(address);
  await input.press(key);
}

async function typeBody(form: ReturnType<typeof composer>, text: string) {
  const body = form.locator('.jodit-wysiwyg');
  await body.click();
  await body.pressSequentially(text);
}

describe('composer windows', () => {
  it('composes from the sidebar and sends plain mail that arrives', async () => {
    const [me, friend] = [await createAccount(url()), await createAccount(url())];
    const mail = await openInbox(me);
    const { page } = mail;
    const form = await newComposer(page);
    expect(await form.locator('.composer-from-badge').innerText()).toContain('Journey User');
    await addRecipient(form, friend.address);
    await form.getByLabel('Subject').fill('Plain hello');
    await typeBody(form, 'Hi there');
    await form.locator('button[title="Send message"]').click();
    await page.getByText('Message sent').waitFor(SENT);
    expect(await page.locator('form[aria-label="Composer"]').count()).toBe(0);

    const message = await arrived(url(), friend, 'INBOX', 'Plain hello');
    expect(htmlOf(message)).toContain('Hi there');
    expect(htmlOf(message)).toContain('Velmor Mail');
    expect(message.from.address).toBe(me.address);
    expect(mail.errors).toEqual([]);
    await mail.close();
  });

  it('keeps at most two windows open and refuses to send without a valid recipient', async () => {
    const me = await createAccount(url());
    const mail = await openInbox(me);
    const { page } = mail;
    for (let count = 0; count < 3; count += 1) await newComposer(page);
    const windows = page.locator('form[aria-label="Composer"]');
    await expect.poll(() => windows.count(), SOON).toBe(3);
    expect(await page.locator('.composer-window-collapsed').count()).toBe(1);
    const form = composer(page);
    await form.locator('button[title="Send message"]').click();
    await page.getByText('Add recipient to send').waitFor(SOON);
    expect(await form.locator('[data-field="to"] .composer-select__placeholder').innerText()).toBe('This field cannot be empty');

    await addRecipient(form, 'not-an-address', ' ');
    await form.locator('.composer-chip-error', { hasText: 'not-an-address' }).waitFor(SOON);
    await form.locator('button[title="Send message"]').click();
    await page.getByText('Invalid address format').waitFor(SOON);
    await mail.close();
  });

  it('takes pasted lists, offers "Email to self" and folds chips into "+N"', async () => {
    const me = await createAccount(url());
    const mail = await openInbox(me);
    const { page } = mail;
    const form = await newComposer(page);
    const input = form.locator('[data-field="to"] input');
    await input.click();
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text', 'a@x.org\n\nb@x.org\r\na@x.org\nc@x.org\nd@x.org');
      document.activeElement!.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    });
    await expect.poll(() => form.locator('[data-field="to"] .composer-chip').count(), SOON).toBe(4);

    await input.fill(me.username.slice(0, 6));
    await page.getByText('Email to self').click();
    await input.blur();
    await form.getByLabel('Subject').click();
    await expect.poll(() => form.locator('[data-field="to"] .composer-chip').count(), SOON).toBe(2);
    expect(await form.locator('.composer-chip-more').innerText()).toBe('+3');
    await mail.close();
  });
});

describe('drafts', () => {
  it('saves a draft a second after typing, reopens it from Drafts and sends it, removing the draft', async () => {
    const [me, friend] = [await createAccount(url()), await createAccount(url())];
    const mail = await openInbox(me);
    const { page } = mail;
    let form = await newComposer(page);
    // Untouched, even after the editor loses focus: nothing is saved.
    await form.getByLabel('Subject').click();
    await page.waitForTimeout(1500);
    expect(await findIn(url(), me, 'Drafts', '')).toBeUndefined();
    await addRecipient(form, friend.address);
    await form.getByLabel('Subject').fill('Draft subject');
    await form.getByLabel('Subject').blur();

    const draft = await arrived(url(), me, 'Drafts', 'Draft subject');
    expect(draft.to?.map((entry) => entry.address)).toEqual([friend.address]);
    // Later saves replace it.
    await form.getByLabel('Subject').fill('Draft subject 2');
    await arrived(url(), me, 'Drafts', 'Draft subject 2');
    expect(await findIn(url(), me, 'Drafts', 'Draft subject')).toBeUndefined();
    await form.getByLabel('Close').click();
    expect(await page.locator('form[aria-label="Composer"]').count()).toBe(0);

    const drafts = await mailboxByPath(url(), me, 'Drafts');
    await page.goto(`${url()}/app/mailbox/${drafts.id}`);
    await page.locator('ul[aria-label="Messages"] .message-subject', { hasText: 'Draft subject 2' }).click();
    await editorReady(page);
    form = composer(page);
    expect(await form.getByLabel('Subject').inputValue()).toBe('Draft subject 2');
    await form.locator('button[title="Send message"]').click();
    // A reopened draft carries only its stored fields: no confirmation toast.
    await form.waitFor({ state: 'detached', ...SENT });

    await arrived(url(), friend, 'INBOX', 'Draft subject 2');
    await expect.poll(async () => (await listAll(url(), me, drafts.id)).length, SOON).toBe(0);
    await mail.close();
  });
});

describe('attachments', () => {
  const text = (name: string, size = 10) => ({ name, mimeType: 'text/plain', buffer: Buffer.alloc(size, 97) });

  it('refuses more than ten files and more than 25 MiB with their toasts, and sends what it kept', async () => {
    const [me, friend] = [await createAccount(url()), await createAccount(url())];
    const mail = await openInbox(me);
    const { page } = mail;
    const form = await newComposer(page);
    const picker = form.locator('[data-testid="composer-attach-input"]');

    await picker.setInputFiles(Array.from({ length: 11 }, (_, index) => text(`f${index}.txt`)));
    await page.getByText('You have exceeded the limit of 10 attachments').waitFor(SOON);
    expect(await form.locator('.composer-attachments li').count()).toBe(0);

    await picker.setInputFiles([text('big.txt', 26214401)]);
    await page.getByText('You exceeded the 25 MB attachment limit').waitFor(SOON);

    await picker.setInputFiles([text('keep.txt'), text('tool.exe')]);
    await page.getByText('Unsupported attachment file format').waitFor(SOON);
    await expect.poll(() => form.locator('.composer-attachments li').count(), SOON).toBe(1);

    await addRecipient(form, friend.address);
    await form.getByLabel('Subject').fill('With file');
    await form.locator('button[title="Send message"]').click();
    const message = await arrived(url(), friend, 'INBOX', 'With file');
    expect(message.attachments?.map((entry) => [entry.filename, entry.disposition])).toEqual([['keep.txt', 'attachment']]);
    await mail.close();
  });

  it('sends an image uploaded into the body as an inline attachment', async () => {
    const [me, friend] = [await createAccount(url()), await createAccount(url())];
    const mail = await openInbox(me);
    const { page } = mail;
    const form = await newComposer(page);
    const png = Buffer.from(
      'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEklEQVR4nGP4z8DwHwyBNAMDAEYJBfslkFkAAAAAAElFTkSuQmCC',
      'base64',
    );
    await form.locator('[data-testid="composer-upload-image-input"]').setInputFiles([{ name: 'dot.png', mimeType: 'image/png', buffer: png }]);
    await form.locator('.jodit-wysiwyg img[width="2"]').waitFor(SOON);
    await addRecipient(form, friend.address);
    await form.getByLabel('Subject').fill('Inline picture');
    await form.locator('button[title="Send message"]').click();
    const message = await arrived(url(), friend, 'INBOX', 'Inline picture');
    expect(message.attachments?.map((entry) => [entry.filename, entry.disposition])).toEqual([['image.png', 'inline']]);
    expect(htmlOf(message)).not.toContain('data:image');
    await mail.close();
  });
});

describe('inline reply', () => {
  it('replies under the message to its sender with the quote folded below, and forwards with the files', async () => {
    const [me, friend] = [await createAccount(url()), await createAccount(url())];
    await seedMail(url(), friend, me, 1, { subject: () => 'Question', text: () => 'Original words', withAttachment: () => true });
    const inbox = await mailboxByPath(url(), me, 'INBOX');
    const [received] = await listAll(url(), me, inbox.id);
    const mail = await openMailPage(journey, me, `/app/mailbox/${inbox.id}/message/${received.id}`);
    const { page } = mail;
    await page.locator('.reader-actions button', { hasText: 'Reply' }).click();
    await editorReady(page);
    const form = page.locator('form[aria-label="Reply composer"]');
    expect(await form.getByTestId('composer-inline-summary').innerText()).toContain(`To: ${friend.username}`);
    expect(await form.locator('.jodit-wysiwyg').innerText()).not.toContain('Original words');
    await form.locator('.composer-quote-toggle').waitFor(SOON);
    await typeBody(form, 'My answer');
    await form.locator('button[title="Send message"]').click();
    await form.waitFor({ state: 'detached', ...SOON });

    const reply = await arrived(url(), friend, 'INBOX', 'Question');
    expect(reply.from.address).toBe(me.address);
    expect(htmlOf(reply)).toContain('My answer');
    expect(htmlOf(reply)).toContain('Original words');
    expect(reply.thread).toBeTruthy();

    await page.locator('.reader-actions button', { hasText: 'Forward' }).first().click();
    await editorReady(page);
    const forward = page.locator('form[aria-label="Reply composer"]');
    expect(await forward.locator('.jodit-wysiwyg').innerText()).toContain('Forwarded e-mail');
    const third = await createAccount(url());
    await addRecipient(forward, third.address);
    await forward.locator('button[title="Send message"]').click();
    await forward.waitFor({ state: 'detached', ...SENT });
    const forwarded = await arrived(url(), third, 'INBOX', 'Question');
    expect(htmlOf(forwarded)).toContain('Forwarded e-mail');
    expect(forwarded.attachments?.map((entry) => entry.filename)).toEqual(['notes-0.txt']);
    await saveScreenshot(page, 'composer-inline');
    await mail.close();
  });

  it('switches an inline reply to reply all, which also reaches the other recipients', async () => {
    const [me, friend, third] = [await createAccount(url()), await createAccount(url()), await createAccount(url())];
    const party = (account: Account) => ({ address: account.address, name: account.username });
    const { status } = await api(url(), 'POST', '/messages/submit', {
      token: friend.accessToken,
      body: { from: party(friend), to: [party(me), party(third)], cc: [], bcc: [], subject: 'Group plan', html: '<p>Plan</p>', attachments: [], captcha: '' },
    });
    expect(status).toBe(200);
    const inbox = await mailboxByPath(url(), me, 'INBOX');
    const [received] = await listAll(url(), me, inbox.id);
    const mail = await openMailPage(journey, me, `/app/mailbox/${inbox.id}/message/${received.id}`);
    const { page } = mail;
    await page.locator('.reader-actions button', { hasText: 'Reply' }).click();
    await editorReady(page);
    const form = page.locator('form[aria-label="Reply composer"]');
    await form.getByLabel('Reply type: Reply').click();
    await page.locator('.composer-reference-list button', { hasText: 'Reply all' }).click();
    await form.getByTestId('composer-inline-summary').getByText('(1 Cc)').waitFor(SOON);
    await form.locator('button[title="Send message"]').click();
    await form.waitFor({ state: 'detached', ...SENT });
    const copies = await Promise.all([friend, third].map((account) => arrived(url(), account, 'INBOX', 'Group plan')));
    expect(copies.map((copy) => copy.from.address)).toEqual([me.address, me.address]);
    expect(copies[1].cc?.map((entry) => entry.address)).toEqual([third.address]);
    await mail.close();
  });
});

describe('editor', () => {
  it('offers the emoji and colour pop-ups, and the "Aa" flag hides the toolbar in every composer', async () => {
    const me = await createAccount(url());
    const mail = await openInbox(me);
    const { page } = mail;
    const form = await newComposer(page);
    expect(await form.locator('.composer-editor-empty').count()).toBe(1);

    await form.locator('.jodit-toolbar-button_emoji button').first().click();
    const search = page.getByPlaceholder('Search emoji');
    await search.fill('kiss');
    await expect.poll(() => page.locator('.composer-emoji-item').count(), SOON).toBe(4);
    expect(await page.locator('.composer-emoji-title').allInnerTexts()).toEqual(['Emoji & People']);
    await page.locator('.composer-emoji-item').first().click();
    await expect.poll(() => form.locator('.jodit-wysiwyg').innerText(), SOON).toContain('😘');
    expect(await form.locator('.composer-editor-empty').count()).toBe(0);

    await form.locator('.jodit-toolbar-button_brush button').first().click();
    await page.getByText('Background color').waitFor(SOON);
    expect(await page.locator('.composer-palette-color .composer-palette-entry').count()).toBe(10);
    await page.keyboard.press('Escape');

    const second = await newComposer(page);
    await form.locator('.composer-aa').click();
    expect(await page.evaluate(() => localStorage.getItem('velmor-toolbar'))).toBe('false');
    await expect.poll(() => second.locator('.jodit-toolbar__box').isVisible(), SOON).toBe(false);
    await expect.poll(() => form.locator('.jodit-toolbar__box').isVisible(), SOON).toBe(false);
    await mail.close();
  });

  it('opens the font lists from their buttons and the link form under the selection', async () => {
    const me = await createAccount(url());
    const mail = await openInbox(me);
    const { page } = mail;
    const form = await newComposer(page);
    await typeBody(form, 'hello world');

    for (const [control, entry] of [['font', 'Georgia'], ['fontsize', 'Large']]) {
      await form.locator(`.jodit-toolbar-button_${control} .jodit-toolbar-button__button`).click();
      await page.locator('.jodit-popup').getByText(entry, { exact: true }).waitFor(SOON);
      await page.keyboard.press('Escape');
    }

    await page.evaluate(() => {
      const line = [...document.querySelectorAll('.jodit-wysiwyg div')].find((node) => node.textContent === 'hello world')!;
      const range = document.createRange();
      range.setStart(line.firstChild!, 6);
      range.setEnd(line.firstChild!, 11);
      window.getSelection()!.removeAllRanges();
      window.getSelection()!.addRange(range);
    });
    await form.locator('.jodit-toolbar-button_link button').first().click();
    const linkForm = page.locator('.jodit-popup').filter({ has: page.getByPlaceholder('Paste link...') });
    await linkForm.waitFor(SOON);
    // Where the selected word is while the form is open.
    const selection = await page.evaluate(() => {
      const walker = document.createTreeWalker(document.querySelector('.jodit-wysiwyg')!, NodeFilter.SHOW_TEXT);
      while (walker.nextNode() && !walker.currentNode.textContent!.includes('world'));
      const at = walker.currentNode.textContent!.indexOf('world');
      const range = document.createRange();
      range.setStart(walker.currentNode, at);
      range.setEnd(walker.currentNode, at + 5);
      const rect = range.getBoundingClientRect();
      return { left: rect.left, bottom: rect.bottom };
    });
    const placed = await linkForm.boundingBox();
    const windowBox = await form.boundingBox();
    expect(placed!.y).toBeCloseTo(selection.bottom + 22, 0);
    expect(placed!.x).toBeLessThanOrEqual(selection.left + 0.5);
    expect(placed!.x + placed!.width).toBeLessThanOrEqual(windowBox!.x + windowBox!.width + 0.5);
    expect(await linkForm.getByText('Class name').count()).toBe(0);
    await saveScreenshot(page, 'composer-link-form');
    await linkForm.getByPlaceholder('Paste link...').fill('https://example.org/a', SOON);
    await linkForm.getByText('Add', { exact: true }).click(SOON);
    await expect.poll(() => form.locator('.jodit-wysiwyg').innerHTML(), SOON).toContain('<a href="https://example.org/a">world</a>');
    await mail.close();
  });
});
