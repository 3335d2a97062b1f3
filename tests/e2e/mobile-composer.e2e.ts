import { describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { createAccount, storeSession, type Account } from './support/account';
import { newPhoneContext, PHONE, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { arrived, bodyTexts, htmlOf, mailboxByPath, openMailPage } from './support/mail';
import { SENT, SOON } from './support/protectedMail';

const journey = useServiceAndBrowser();
const url = () => journey.server.url;
// Sheets slide in and the machine is busy.
const SHEET = { timeout: 15_000 };

interface PhonePage {
  page: Page;
  errors: string[];
  close(): Promise<void>;
}

async function openPhone(account: Account): Promise<PhonePage> {
  const context = await newPhoneContext(journey.browser);
  const page = await context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await storeSession(page, url(), account);
  const inbox = await mailboxByPath(url(), account, 'INBOX');
  await page.goto(`${url()}/app/mailbox/${inbox.id}`);
  await expect.poll(() => page.getByTestId('app-loader').count(), SHEET).toBe(0);
  return { page, errors, close: () => context.close() };
}

const composer = (page: Page) => page.locator('form[aria-label="Composer"]');

/** A new message from the "+" of the mailbox screens. */
async function newMessage(page: Page): Promise<Locator> {
  await page.getByRole('button', { name: 'New message' }).click(SHEET);
  const form = composer(page);
  await form.waitFor(SHEET);
  // The editor takes focus once it is ready.
  await expect
    .poll(() => page.evaluate(() => document.activeElement?.classList.contains('jodit-wysiwyg') ?? false), SENT)
    .toBe(true);
  return form;
}

async function addRecipient(form: Locator, field: 'to' | 'cc' | 'bcc', address: string) {
  const input = form.locator(`[data-field="${field}"] input`);
  await input.fill(address);
  await input.press('Enter');
}

async function write(form: Locator, to: string, subject: string, body: string) {
  await addRecipient(form, 'to', to);
  await form.getByLabel('Subject').fill(subject);
  await form.locator('.jodit-wysiwyg').click();
  await form.locator('.jodit-wysiwyg').pressSequentially(body);
}

/** A toast of the send paths, which on phones sits at the top centre. */
const topToast = (page: Page, text: string) => page.locator('.Toastify__toast-container--top-center').getByText(text);

/** Where a dialog's box sits in the viewport. */
async function bottomOf(page: Page, name: string) {
  const box = await page.getByRole('dialog', { name }).boundingBox();
  return box ? Math.round(box.y + box.height) : null;
}

/** A finger's swipe up the element by `distance` pixels, sent as real touch events. */
async function swipeUp(page: Page, target: Locator, distance: number) {
  const box = await target.boundingBox();
  if (!box) throw new Error('nothing to swipe');
  const cdp = await page.context().newCDPSession(page);
  const x = box.x + box.width / 2;
  const start = box.y + box.height / 2 + distance / 2;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y: start }] });
  for (let step = 1; step <= 8; step += 1) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: start - (distance * step) / 8 }] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

const chosenIn = (wheel: Locator) => wheel.getByRole('option', { selected: true }).innerText();
/** The protection row as it reads: "Encrypt:" and the chosen option. */
const protectionShown = (form: Locator) => form.getByRole('button', { name: 'Encrypt' }).textContent();

describe('the phone composer', () => {
  it('writes and sends a plain message that the recipient receives', async () => {
    const [me, friend] = [await createAccount(url()), await createAccount(url())];
    const phone = await openPhone(me);
    const { page } = phone;
    const form = await newMessage(page);
    // a full-height sheet with "Cancel", the title and the send icon
    expect(await form.locator('.composer-title').innerText()).toBe('New message');
    await expect.poll(() => bottomOf(page, 'Composer'), SHEET).toBe(PHONE.viewport.height);
    expect(await page.getByRole('dialog', { name: 'Composer' }).evaluate((sheet) => sheet.getBoundingClientRect().height)).toBe(PHONE.viewport.height);
    expect(await form.getByRole('button', { name: 'Cancel' }).count()).toBe(1);
    expect(await protectionShown(form)).toBe('Encrypt:Standard encryption');
    expect(await form.getByRole('button', { name: 'Attachment' }).count()).toBe(1);

    await write(form, friend.address, 'From my phone', 'Typed with thumbs');
    expect(await form.locator('.composer-title').innerText()).toBe('From my phone');
    await saveScreenshot(page, 'mobile-composer');
    await form.getByRole('button', { name: 'Send message' }).click();
    await topToast(page, 'Message sent').waitFor(SENT);
    await form.waitFor({ state: 'detached', ...SENT });

    const received = await arrived(url(), friend, 'INBOX', 'From my phone');
    expect(htmlOf(received)).toContain('Typed with thumbs');
    expect(phone.errors).toEqual([]);
    await phone.close();
  }, 120_000);

  it('reveals Cc and Bcc from the links under To, offers "Email to self" at once, and hides an empty field when left', async () => {
    const [me, friend, copy] = [await createAccount(url()), await createAccount(url()), await createAccount(url())];
    const phone = await openPhone(me);
    const { page } = phone;
    const form = await newMessage(page);
    const links = form.locator('.composer-mobile-links');
    expect(await links.innerText()).toMatch(/^Cc\s*·\s*Bcc$/);

    // an empty To offers "Email to self" as soon as it has focus
    await form.locator('[data-field="to"] input').focus();
    await page.getByRole('option', { name: /Email to self/ }).waitFor(SHEET);
    // the options show exactly while the field has focus
    await form.getByLabel('Subject').focus();
    await page.getByRole('option').waitFor({ state: 'detached', ...SHEET });

    await links.getByRole('button', { name: 'Cc', exact: true }).click();
    const cc = form.locator('[data-field="cc"]');
    await cc.waitFor(SHEET);
    expect(await links.innerText()).toBe('Bcc');
    // left empty, the field hides again and its link comes back
    await cc.locator('input').focus();
    await form.getByLabel('Subject').focus();
    await cc.waitFor({ state: 'detached', ...SHEET });
    expect(await links.innerText()).toMatch(/^Cc\s*·\s*Bcc$/);

    await links.getByRole('button', { name: 'Cc', exact: true }).click();
    await addRecipient(form, 'cc', copy.address);
    await form.getByLabel('Subject').focus();
    await links.getByRole('button', { name: 'Bcc' }).click();
    await form.locator('[data-field="bcc"]').waitFor(SHEET);
    expect(await links.count()).toBe(0);

    await write(form, friend.address, 'With a copy', 'Both of you');
    await form.getByRole('button', { name: 'Send message' }).click();
    await form.waitFor({ state: 'detached', ...SENT });
    expect((await arrived(url(), copy, 'INBOX', 'With a copy')).cc?.map((entry) => entry.address)).toEqual([copy.address]);
    await arrived(url(), friend, 'INBOX', 'With a copy');
    expect(phone.errors).toEqual([]);
    await phone.close();
  }, 120_000);

  it('sends with Velmor encryption chosen from the encryption sheet', async () => {
    const [me, friend] = [await createAccount(url()), await createAccount(url())];
    const phone = await openPhone(me);
    const { page } = phone;
    const form = await newMessage(page);
    await write(form, friend.address, 'Sealed from the phone', 'Only you can read this');

    await form.getByRole('button', { name: 'Encrypt' }).click();
    const chooser = page.getByRole('dialog', { name: 'Choose encryption type' });
    await expect.poll(() => bottomOf(page, 'Choose encryption type'), SHEET).toBe(PHONE.viewport.height);
    expect(await chooser.locator('.composer-encryption-sheet-title').allInnerTexts()).toEqual([
      'Encrypt by password',
      'Encrypt as file',
      'Velmor encryption',
      'Standard encryption',
    ]);
    expect(await chooser.getByRole('button', { pressed: true }).innerText()).toContain('Standard encryption');
    await saveScreenshot(page, 'mobile-composer-encryption');
    // the explanations, and back
    await chooser.getByRole('button', { name: 'Which encryption type to choose?' }).click();
    const help = page.getByRole('dialog', { name: 'Which encryption type to choose?' });
    await help.getByText('The most private and secure way to send emails.', { exact: false }).waitFor(SHEET);
    await help.getByRole('button', { name: 'Back' }).click();
    await help.waitFor({ state: 'detached', ...SHEET });

    await chooser.getByRole('button', { name: 'Velmor encryption' }).click();
    // the secure-mode prompt, whose button reads "Submit" on phones
    const prompt = page.getByRole('dialog', { name: 'Enter your password' });
    await prompt.getByLabel('Account password').fill(me.password);
    await prompt.getByRole('button', { name: 'Submit' }).click();
    await page.getByText('Secure mode is enabled').waitFor(SHEET);
    await expect.poll(() => protectionShown(form), SHEET).toBe('Encrypt:Velmor encryption');
    await form.getByRole('button', { name: 'Send message' }).click();
    await topToast(page, 'Message sent securely').waitFor(SENT);
    await form.waitFor({ state: 'detached', ...SENT });

    const received = await arrived(url(), friend, 'INBOX', 'Sealed from the phone');
    expect(received).toMatchObject({ encrypted: true, encryptionType: 'a2a' });
    expect(htmlOf(received)).not.toContain('Only you can read this');
    expect(phone.errors).toEqual([]);
    await phone.close();
  }, 120_000);

  it('sets a password and an expiry on the time wheel, sends, and the recipient unlocks the message', async () => {
    const [me, friend] = [await createAccount(url()), await createAccount(url())];
    const phone = await openPhone(me);
    const { page } = phone;
    const form = await newMessage(page);
    await write(form, friend.address, 'Locked from the phone', 'The code is 4711');

    // choosing the protection asks for its values at once, with the phone's texts
    await form.getByRole('button', { name: 'Encrypt' }).click();
    await page.getByRole('dialog', { name: 'Choose encryption type' }).getByRole('button', { name: 'Encrypt by password' }).click();
    const dialog = page.getByRole('dialog', { name: 'Encrypt message by password' });
    await dialog.waitFor(SHEET);
    expect(await dialog.getByText('Create password').count()).toBe(1);
    expect(await dialog.getByLabel('Create password').getAttribute('placeholder')).toMatch(/^e\.g\. \S+ \S+$/);
    expect(await dialog.getByLabel(/^Hint to password/).getAttribute('placeholder')).toBe('e.g. name of uncle Ben’s cat');
    expect(await dialog.getByRole('button', { name: 'Back to edit' }).count()).toBe(0);
    await dialog.getByRole('button', { name: 'Hint example' }).click();
    const example = page.getByRole('dialog', { name: 'Your password hint' });
    await example.getByText('Our old joke about Uncle Ben’s', { exact: false }).waitFor(SHEET);
    await page.mouse.click(PHONE.viewport.width / 2, 20);
    await example.waitFor({ state: 'detached', ...SHEET });

    await dialog.getByLabel('Create password').fill('thumb-secret-9');
    await dialog.getByLabel(/^Hint to password/).fill('the usual');

    // the date and time sheet: a day from the calendar, the time from the wheel
    const expiry = dialog.getByLabel('Expiration date');
    expect(await expiry.inputValue()).toMatch(/^\d\d \w+ \d{4} at \d\d:\d\d$/);
    await expiry.click();
    const sheet = page.getByRole('dialog', { name: 'Set date & time' });
    await expect.poll(() => bottomOf(page, 'Set date & time'), SHEET).toBe(PHONE.viewport.height);
    // the calendar opens on the month of the default expiry, four weeks ahead: its 15th is a later day
    const month = await sheet.locator('.kit-calendar-head span').innerText();
    const day = new Date(`15 ${month}`);
    const dayLabel = `15 ${month}`;
    await sheet.getByRole('button', { name: dayLabel, exact: true }).click();
    const hours = sheet.getByRole('listbox', { name: 'Hours' });
    const minutes = sheet.getByRole('listbox', { name: 'Minutes' });
    await hours.getByRole('option', { name: '14', exact: true }).click();
    await minutes.getByRole('option', { name: '00', exact: true }).click();
    await expect.poll(() => chosenIn(minutes), SHEET).toBe('00');
    // a swipe up turns the minutes wheel to a later quarter
    await swipeUp(page, minutes, 90);
    await expect.poll(() => chosenIn(minutes), SHEET).not.toBe('00');
    await minutes.getByRole('option', { name: '30', exact: true }).click();
    await expect.poll(() => sheet.locator('.expiry-sheet-row').allInnerTexts(), SHEET).toEqual([
      expect.stringContaining(`${day.toLocaleString('en-GB', { weekday: 'long' })}, ${dayLabel}`),
      expect.stringContaining('14:30'),
    ]);
    await saveScreenshot(page, 'mobile-composer-datetime');
    await sheet.getByRole('button', { name: 'Set date and time' }).click();
    await sheet.waitFor({ state: 'detached', ...SHEET });
    const chosen = `15 ${month} at 14:30`;
    expect(await expiry.inputValue()).toBe(chosen);

    // closing the sheet without "Set date and time" keeps the date set before
    await expiry.click();
    await sheet.waitFor(SHEET);
    await sheet.getByRole('listbox', { name: 'Hours' }).getByRole('option', { name: '16', exact: true }).click();
    await page.mouse.click(PHONE.viewport.width / 2, 20);
    await sheet.waitFor({ state: 'detached', ...SHEET });
    expect(await expiry.inputValue()).toBe(chosen);

    await dialog.getByRole('button', { name: 'Set encryption' }).click();
    await dialog.waitFor({ state: 'detached', ...SHEET });
    await expect.poll(() => protectionShown(form), SHEET).toBe('Encrypt:Encrypt by password');

    // at send the dialog opens again with the values set
    await form.getByRole('button', { name: 'Send message' }).click();
    await dialog.waitFor(SHEET);
    expect(await dialog.getByLabel('Create password').inputValue()).toBe('thumb-secret-9');
    expect(await dialog.getByLabel('Expiration date').inputValue()).toBe(chosen);
    await dialog.getByRole('button', { name: 'Set encryption' }).click();
    await topToast(page, 'Message sent securely').waitFor(SENT);
    await form.waitFor({ state: 'detached', ...SHEET });
    expect(phone.errors).toEqual([]);
    await phone.close();

    const received = await arrived(url(), friend, 'INBOX', 'Locked from the phone');
    expect(received.encryptionType).toBe('password');
    expect(received.expiredAt).toMatch(new RegExp(`^${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}-15T14:30:00([+-]\\d\\d:\\d\\d|Z)$`));
    const reader = await openMailPage(journey, friend, `/app/mailbox/${received.mailbox}/message/${received.id}`);
    const unlock = reader.page.getByRole('dialog', { name: 'Unlock message' });
    await unlock.waitFor(SOON);
    expect(await unlock.getByLabel('Password hint').inputValue()).toBe('the usual');
    await unlock.getByLabel('Password', { exact: true }).fill('thumb-secret-9');
    await unlock.getByRole('button', { name: 'Unlock' }).click();
    await expect.poll(async () => (await bodyTexts(reader.page)).join('|'), SENT).toContain('The code is 4711');
    await reader.close();
  }, 240_000);
});
