import { describe, expect, it } from 'vitest';
import type { Locator } from 'playwright-core';
import { decryptSeedPhrase } from '../../client/crypto/phraseKey';
import { generateWallet } from '../../client/crypto/wallet';
import { api, createAccount, type Account } from './support/account';
import { saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { arrived, bodyTexts, htmlOf, openMailPage, type FullMessage, type MailPage } from './support/mail';
import { SENT, SOON, chooseProtection, composeTo, protectionTrigger } from './support/protectedMail';
import { unlockSecureMode } from './support/ui';

const journey = useServiceAndBrowser();
// Each reader page derives the account's keys again.
const READS = 150_000;

const url = () => journey.server.url;

const submits = (mail: MailPage) => mail.requests.filter((request) => request.method === 'POST' && request.path.startsWith('/v1/messages/'));

const markedChips = (form: Locator) => form.locator('.composer-chip-error').evaluateAll((chips) => chips.map((chip) => chip.getAttribute('title')));

/** Opens the message in a fresh page, unlocks secure mode and gives the decrypted body text. */
async function readInReader(account: Account, message: FullMessage): Promise<string> {
  const mail = await openMailPage(journey, account, `/app/mailbox/${message.mailbox}/message/${message.id}`);
  await unlockSecureMode(mail.page, account.password);
  const body = async () => (await bodyTexts(mail.page)).join('|');
  await expect.poll(body, SENT).not.toBe('');
  const text = await body();
  expect(mail.errors).toEqual([]);
  await mail.close();
  return text;
}

describe('Velmor encryption', () => {
  it('asks for the password, sends to two accounts who both read it, and the sender reads it in Sent', async () => {
    const [me, ann, bob] = [await createAccount(url()), await createAccount(url()), await createAccount(url())];
    const { mail, page, form } = await composeTo(journey, me, [ann.address, bob.address], 'Sealed note', 'Only for us');
    expect(await protectionTrigger(form).innerText()).toBe('Encryption');
    await protectionTrigger(form).click();
    const menu = page.getByRole('dialog', { name: 'Encryption options' });
    expect(await menu.locator('li > button').allInnerTexts()).toEqual(['Encrypt by password', 'Encrypt as file', 'Velmor encryption', 'Standard encryption']);
    await menu.getByLabel('About Velmor encryption').hover();
    await page.getByRole('tooltip').getByText('The most private and secure way to send emails.', { exact: false }).waitFor(SOON);
    await saveScreenshot(page, 'send-protected-menu');
    await menu.getByRole('button', { name: 'Velmor encryption' }).click();
    await unlockSecureMode(page, me.password);
    await page.getByText('Secure mode is enabled').waitFor(SOON);
    await expect.poll(() => protectionTrigger(form).getAttribute('class'), SOON).toContain('composer-encryption-active');
    expect(await protectionTrigger(form).innerText()).toBe('Velmor encryption');
    await saveScreenshot(page, 'send-protected-a2a');
    await form.locator('button[title="Send message"]').click();
    await page.getByText('Message sent securely').waitFor(SENT);
    await form.waitFor({ state: 'detached', ...SOON });
    expect(mail.errors).toEqual([]);
    await mail.close();

    const copies = await Promise.all([ann, bob].map((account) => arrived(url(), account, 'INBOX', 'Sealed note')));
    for (const copy of copies) {
      expect(copy).toMatchObject({ encrypted: true, encryptionType: 'a2a' });
      expect(htmlOf(copy)).not.toContain('Only for us');
    }
    expect(await readInReader(ann, copies[0])).toContain('Only for us');
    expect(await readInReader(bob, copies[1])).toContain('Only for us');
    expect(await readInReader(me, await arrived(url(), me, 'Sent Mail', 'Sealed note'))).toContain('Only for us');
  }, READS);

  it('sent from an alias, the sender still reads its copy in Sent', async () => {
    const [me, ann] = [await createAccount(url()), await createAccount(url())];
    const phrase = await decryptSeedPhrase(me.encryptedSeedPhrase, me.password);
    const alias = `w${me.username.slice(1)}`;
    const created = await api(url(), 'POST', '/addresses', {
      token: me.accessToken,
      body: { name: 'Work box', username: alias, publicKey: (await generateWallet(phrase, 1)).publicKey, derivePath: 1, captcha: '' },
    });
    expect(created.status).toBe(200);

    const { mail, page, form } = await composeTo(journey, me, [ann.address], 'From the alias', 'Alias words');
    await form.locator('.composer-from-badge').click();
    await page.getByRole('listbox', { name: 'Senders' }).getByRole('option', { name: /Work box/ }).click();
    await chooseProtection(page, form, 'Velmor encryption');
    await unlockSecureMode(page, me.password);
    await expect.poll(() => protectionTrigger(form).innerText(), SOON).toBe('Velmor encryption');
    await form.locator('button[title="Send message"]').click();
    await page.getByText('Message sent securely').waitFor(SENT);
    await mail.close();

    const copy = await arrived(url(), ann, 'INBOX', 'From the alias');
    expect(copy.from.address).toBe(`${alias}@velmor.test`);
    expect(await readInReader(ann, copy)).toContain('Alias words');
    expect(await readInReader(me, await arrived(url(), me, 'Sent Mail', 'From the alias'))).toContain('Alias words');
  }, READS);

  it('refuses an outside recipient when chosen, and stops at send for an unknown service address', async () => {
    const [me, ann] = [await createAccount(url()), await createAccount(url())];
    const { mail, page, form } = await composeTo(journey, me, [ann.address, 'friend@elsewhere.org'], 'Blocked', 'Not sent');
    await chooseProtection(page, form, 'Velmor encryption');
    await page.getByText('Only Velmor Mail users may receive Velmor encrypted emails').waitFor(SOON);
    expect(await page.getByRole('dialog', { name: 'Enter your password' }).count()).toBe(0);
    expect(await protectionTrigger(form).innerText()).toBe('Encryption');
    await expect.poll(() => markedChips(form), SOON).toEqual(['friend@elsewhere.org']);

    await form.getByRole('button', { name: 'Remove friend@elsewhere.org' }).click();
    const input = form.locator('[data-field="to"] input');
    await input.fill(`ghost${me.username}@velmor.test`);
    await input.press('Enter');
    await chooseProtection(page, form, 'Velmor encryption');
    await unlockSecureMode(page, me.password);
    await expect.poll(() => protectionTrigger(form).innerText(), SOON).toBe('Velmor encryption');
    await form.locator('button[title="Send message"]').click();
    await page.getByText('Sending Failed. Recipients do not exist in Velmor Mail system.').waitFor(SENT);
    await expect.poll(() => markedChips(form), SOON).toEqual([`ghost${me.username}@velmor.test`]);
    expect(await form.isVisible()).toBe(true);
    expect(submits(mail).filter((request) => request.path === '/v1/messages/submit')).toEqual([]);
    await mail.close();
  });
});

describe('other protections and plain mail', () => {
  it.each([
    ['Encrypt by password', /password/i],
    ['Encrypt as file', /file/i],
  ])('"%s" turns Send into "Set password", which opens its dialog and sends nothing yet', async (title, dialogName) => {
    const me = await createAccount(url());
    const { mail, page, form } = await composeTo(journey, me, ['friend@elsewhere.org'], 'Protected', 'Secret');
    await chooseProtection(page, form, title);
    const send = form.locator('button[title="Send message"]');
    await expect.poll(() => send.innerText(), SOON).toBe('Set password');
    await send.click();
    await page.getByRole('dialog', { name: dialogName }).waitFor(SOON);
    expect(submits(mail)).toEqual([]);
    await mail.close();
  });

  it('sends two pasted pictures as two inline parts, each referenced from the body', async () => {
    const [me, friend] = [await createAccount(url()), await createAccount(url())];
    const { mail, page, form } = await composeTo(journey, me, [friend.address], 'Pasted pictures', '');
    const dot = 'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEklEQVR4nGP4z8DwHwyBNAMDAEYJBfslkFkAAAAAAElFTkSuQmCC';
    await form.locator('.jodit-wysiwyg').click();
    await page.evaluate((png) => {
      const data = new DataTransfer();
      data.setData('text/html', `<p>look <img src="data:image/png;base64,${png}"> and <img src="data:image/png;base64,${png}"></p>`);
      document.activeElement!.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, dot);
    await expect.poll(() => form.locator('.jodit-wysiwyg img').count(), SOON).toBe(2);
    await form.locator('button[title="Send message"]').click();
    await page.getByText('Message sent').waitFor(SENT);
    await mail.close();

    const copy = await arrived(url(), friend, 'INBOX', 'Pasted pictures');
    const inline = (copy.attachments ?? []).filter((entry) => entry.disposition === 'inline');
    expect(inline.map((entry) => entry.filename)).toEqual(['image.png', 'image.png']);
    const html = htmlOf(copy);
    expect(html).not.toContain('data:image');
    // the service serves the inline parts by their attachment ids
    const references = [...html.matchAll(/src="attachment:([^"]+)"/g)].map((match) => match[1]);
    expect(references).toEqual(inline.map((entry) => entry.id));
    expect(new Set(references).size).toBe(2);
  });
});
