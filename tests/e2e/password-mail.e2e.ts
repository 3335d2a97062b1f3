import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { createAccount } from './support/account';
import { useServiceAndBrowser } from './support/journey';
import { arrived, bodyTexts, htmlOf, openMailPage } from './support/mail';
import {
  chooseProtection,
  composeTo,
  editorReady,
  linkTokensFor,
  SENT,
  SOON,
} from './support/protectedMail';
import { fillPasswordDialog } from './support/ui';

const journey = useServiceAndBrowser();
const url = () => journey.server.url;

// 100 characters from several scripts: longer than 32 bytes in UTF-8, so the key is the long form.
const MIXED_PASSWORD = 'Пароль密码كلمةパスワードΚωδικός비밀번호पासवर्ड'.repeat(4).slice(0, 100);
const WRONG_PASSWORD_TEXT = 'The password is incorrect. Please try again.';

describe('a message encrypted by password', () => {
  it('composed in the composer, is unlocked by a local recipient and answered from the link by an outside one', async () => {
    expect(MIXED_PASSWORD).toHaveLength(100);
    const [alice, bob] = [await createAccount(url()), await createAccount(url())];
    const outsider = 'outsider@example.org';
    const subject = 'Plans for the weekend';

    const { mail, page, form } = await composeTo(journey, alice, [bob.address, outsider], subject, 'Meet at the old mill');
    await chooseProtection(page, form, 'Encrypt by password');
    await form.locator('button[title="Send message"]').click();
    const dialog = page.getByRole('dialog', { name: 'Encrypt message by password' });
    await dialog.waitFor(SOON);
    expect(await dialog.getByTestId('encrypt-details').innerText()).toContain(`${bob.address}, ${outsider}`);
    // The default expiry is four weeks ahead; another day and time are picked from the calendar.
    const expiryField = dialog.locator('#encrypt-expiration');
    expect(new Date(await expiryField.inputValue()).getTime()).toBeGreaterThan(Date.now() + 27 * 86_400_000);
    await expiryField.click();
    await dialog.getByRole('button', { name: 'Next month' }).click();
    await dialog.getByRole('group', { name: 'Expiration date' }).getByRole('button', { name: /^15 / }).click();
    await dialog.getByRole('button', { name: '12:00', exact: true }).click();
    await expect.poll(() => expiryField.inputValue(), SOON).toMatch(/^15 /);
    await fillPasswordDialog(page, 'Encrypt message by password', MIXED_PASSWORD, 'the mill');
    await form.waitFor({ state: 'detached', ...SENT });
    expect(await dialog.count()).toBe(0);
    expect(mail.errors).toEqual([]);
    await mail.close();

    // The local recipient unlocks it in the reader.
    const received = await arrived(url(), bob, 'INBOX', subject);
    expect(received.encryptionType).toBe('password');
    expect(received.expiredAt).toMatch(/^\d{4}-\d{2}-15T12:00:00[+-]\d{2}:\d{2}$/);
    const reader = await openMailPage(journey, bob, `/app/mailbox/${received.mailbox}/message/${received.id}`);
    const unlock = reader.page.getByRole('dialog', { name: 'Unlock message' });
    await unlock.waitFor(SOON);
    await unlock.getByLabel('Password', { exact: true }).fill(MIXED_PASSWORD);
    await unlock.getByRole('button', { name: 'Unlock' }).click();
    await expect.poll(async () => (await bodyTexts(reader.page)).join('|'), SENT).toContain('Meet at the old mill');
    await reader.close();

    // The outside recipient opens the link in a browser that has never signed in.
    const [token] = linkTokensFor(journey, outsider);
    expect(token).toBeTruthy();
    const context = await journey.browser.newContext({ viewport: { width: 1280, height: 800 } });
    const outside = await context.newPage();
    const errors: string[] = [];
    outside.on('pageerror', (error) => errors.push(error.message));
    await outside.goto(`${url()}/app/encrypted-content/${token}`);
    const card = outside.getByRole('region', { name: 'Unlock message' });
    await card.waitFor(SOON);
    expect(await card.getByLabel('Password hint').inputValue()).toBe('the mill');

    await card.getByRole('button', { name: 'Submit' }).click();
    await card.getByText('The field cannot be empty').waitFor(SOON);
    await card.getByLabel('Password', { exact: true }).fill('not the password');
    await card.getByRole('button', { name: 'Submit' }).click();
    await card.getByText(WRONG_PASSWORD_TEXT).waitFor(SOON);

    await card.getByLabel('Password', { exact: true }).fill(MIXED_PASSWORD);
    await card.getByRole('button', { name: 'Submit' }).click();
    const message = outside.getByRole('region', { name: 'Message' });
    await message.waitFor(SOON);
    expect(await message.getByRole('heading', { level: 1 }).innerText()).toBe(subject);
    expect(await message.innerText()).toContain(alice.address);
    await expect.poll(async () => (await bodyTexts(outside)).join('|'), SOON).toContain('Meet at the old mill');

    // The back arrow forgets the message; the password is asked again.
    await message.getByRole('button', { name: 'Back' }).click();
    await card.getByLabel('Password', { exact: true }).fill(MIXED_PASSWORD);
    await card.getByRole('button', { name: 'Submit' }).click();
    await message.waitFor(SOON);

    await message.getByRole('button', { name: 'Reply', exact: true }).click();
    const reply = outside.locator('form[aria-label="Reply composer"]');
    await editorReady(outside);
    expect(await reply.locator('.composer-encryption').count()).toBe(0);
    expect(await reply.locator('.composer-attach').count()).toBe(0);
    await reply.locator('.jodit-wysiwyg').pressSequentially('See you there');
    await reply.locator('button[title="Send message"]').click();
    const sent = outside.getByRole('region', { name: 'Message sent' });
    await sent.waitFor(SENT);
    await sent.getByRole('button', { name: 'Back to message' }).click();
    await message.waitFor(SOON);

    const answer = await arrived(url(), alice, 'INBOX', subject);
    expect(answer.from.address).toBe(outsider);
    expect(htmlOf(answer)).toContain('See you there');
    expect(errors).toEqual([]);
    await context.close();
  }, 240_000);
});

describe('a message encrypted as a file', () => {
  it('arrives as the notice with one archive holding the page and both attachments', async () => {
    const [alice, bob] = [await createAccount(url()), await createAccount(url())];
    const subject = 'The contracts';
    const files = [
      { name: 'contract.txt', mimeType: 'text/plain', buffer: Buffer.from('signed on the dotted line') },
      { name: 'figures.csv', mimeType: 'text/csv', buffer: Buffer.from('year,amount\n2026,42\n') },
    ];
    const { mail, page, form } = await composeTo(journey, alice, [bob.address], subject, 'Both attached');
    await form.locator('[data-testid="composer-attach-input"]').setInputFiles(files);
    await expect.poll(() => form.locator('.composer-attachments li').count(), SOON).toBe(2);
    await chooseProtection(page, form, 'Encrypt as file');
    await form.locator('button[title="Send message"]').click();
    await fillPasswordDialog(page, 'Encrypt message as file', 'zip-pass-7', 'the usual');
    await form.waitFor({ state: 'detached', ...SENT });
    expect(await page.getByRole('dialog', { name: 'Encrypt message as file' }).count()).toBe(0);
    expect(mail.errors).toEqual([]);
    await mail.close();

    const received = await arrived(url(), bob, 'INBOX', subject);
    expect(received.encryptionType).toBe('file');
    expect(received.attachments?.map((entry) => [entry.filename, entry.disposition])).toEqual([['Encrypted file.zip', 'attachment']]);
    expect(htmlOf(received)).toContain('You have received a message encrypted as a file.');
    expect(htmlOf(received)).toContain('the usual');

    const download = await fetch(`${url()}/v1/mailboxes/${received.mailbox}/messages/${received.id}/attachments/${received.attachments![0].id}`, {
      headers: { Authorization: `Bearer ${bob.accessToken}` },
    });
    expect(download.status).toBe(200);
    const dir = mkdtempSync(path.join(tmpdir(), 'velmor-zip-'));
    try {
      const archive = path.join(dir, 'archive.zip');
      writeFileSync(archive, Buffer.from(await download.arrayBuffer()));
      const listing = execFileSync('7z', ['l', '-slt', '-pzip-pass-7', archive]).toString();
      expect([...listing.matchAll(/^Path = (.+)$/gm)].map((match) => match[1]).slice(1)).toEqual(['email.html', 'contract.txt', 'figures.csv']);
      execFileSync('7z', ['x', '-pzip-pass-7', `-o${path.join(dir, 'out')}`, archive]);
      const out = path.join(dir, 'out');
      expect(readdirSync(out).sort()).toEqual(['contract.txt', 'email.html', 'figures.csv']);
      for (const file of files) expect(readFileSync(path.join(out, file.name))).toEqual(file.buffer);
      const page = readFileSync(path.join(out, 'email.html'), 'utf8');
      expect(page).toContain(`<h1>${subject}</h1>`);
      expect(page).toContain('Both attached');
      expect(page).not.toContain('<script');
      expect(() => execFileSync('7z', ['t', '-pwrong', archive], { stdio: 'pipe' })).toThrow();
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  }, 120_000);
});
