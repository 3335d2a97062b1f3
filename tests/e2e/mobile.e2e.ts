import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { api, createAccount, storeSession, type Account } from './support/account';
import { collectPageErrors, newPhoneContext, PHONE, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { listAll, listMailboxes, mailboxByPath, rowSubjects, seedMail } from './support/mail';

const journey = useServiceAndBrowser();

// The machine is busy and the sheets animate in.
const SOON = { timeout: 15_000 };

async function signIn(page: Page, username: string, password: string) {
  await page.goto(`${journey.server.url}/app/auth/sign-in`);
  await page.getByLabel('Email address').fill(username);
  await page.getByRole('button', { name: 'Submit' }).click();
  await page.getByLabel('Your password').fill(password);
  await page.getByRole('button', { name: 'Sign In', exact: true }).click();
}

const path = (page: Page) => new URL(page.url()).pathname;
const menuRows = (page: Page) =>
  page.getByRole('dialog', { name: 'Menu' }).getByRole('list', { name: 'Folders' }).locator('.mobile-menu-name').allInnerTexts();

/** A phone already signed in as `account`, on `route` of the client. */
async function openPhone(account: Account, route: string) {
  const context = await newPhoneContext(journey.browser);
  const page = await context.newPage();
  const errors = collectPageErrors(page);
  await storeSession(page, journey.server.url, account);
  await page.goto(`${journey.server.url}/app${route}`);
  await expect.poll(() => page.getByTestId('app-loader').count(), SOON).toBe(0);
  return { context, page, errors };
}

const sheet = (page: Page, name: string) => page.getByRole('dialog', { name });
/** The texts of a sheet's buttons, menu items included. */
const sheetButtons = (page: Page, name: string) => sheet(page, name).locator('button').allInnerTexts();
/** A tap on the dimmed page above the sheets closes the topmost one. */
const tapAbove = (page: Page) => page.touchscreen.tap(PHONE.viewport.width / 2, 20);

/** Where a dialog's box sits in the viewport. */
async function placement(page: Page, name: string) {
  const box = await page.getByRole('dialog', { name }).boundingBox();
  if (!box) throw new Error(`dialog ${name} is not shown`);
  return { left: box.x, width: Math.round(box.width), bottom: Math.round(box.y + box.height) };
}

describe('the mobile layout', () => {
  it('signs in to a header without sidebar, switches folders from the menu and shows dialogs as sheets', async () => {
    const url = journey.server.url;
    const [sender, reader] = await Promise.all([createAccount(url), createAccount(url)]);
    await seedMail(url, sender, reader, 2, { subject: (index) => `Phone mail ${index}` });
    await api(url, 'POST', '/mailboxes', { token: reader.accessToken, body: { path: 'Work' } });
    const [inbox, work] = await Promise.all([mailboxByPath(url, reader, 'INBOX'), mailboxByPath(url, reader, 'Work')]);
    const [first] = await listAll(url, reader, inbox.id);
    await api(url, 'PUT', '/mailboxes/messages', {
      token: reader.accessToken,
      body: { destination: work.id, batch: [{ mailbox: inbox.id, uid: first.id }] },
    });

    const context = await newPhoneContext(journey.browser);
    const page = await context.newPage();
    const errors = collectPageErrors(page);
    await signIn(page, reader.username, reader.password);
    await expect.poll(() => path(page), SOON).toBe(`/mailbox/${inbox.id}`);
    await expect.poll(() => page.getByTestId('app-loader').count(), SOON).toBe(0);

    // the mobile header, and neither the sidebar nor the desktop top bar
    const header = page.locator('header');
    await expect.poll(() => header.getByRole('heading', { name: 'Inbox' }).count(), SOON).toBe(1);
    expect(await header.getByLabel('1 unread').count()).toBe(1);
    expect(await page.locator('.sidebar').count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Compose' }).count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Profile menu' }).count()).toBe(0);
    // the page does not zoom: device width at scale 1, and the pinch gesture is cancelled
    expect(await page.locator('meta[name="viewport"]').getAttribute('content')).toBe('width=device-width, initial-scale=1.0');
    expect(await page.evaluate(() => document.dispatchEvent(new Event('gesturestart', { cancelable: true })))).toBe(false);
    await saveScreenshot(page, 'mobile-inbox');

    // the burger menu: account header, three tabs, the folders tab first with the inbox ticked
    await page.getByRole('button', { name: 'Menu' }).click();
    const menu = page.getByRole('dialog', { name: 'Menu' });
    await expect.poll(() => menu.getByRole('tab').allInnerTexts(), SOON).toEqual(['Folders', 'Aliases', 'Account']);
    expect(await menu.getByRole('tab', { selected: true }).innerText()).toBe('Folders');
    expect(await menu.getByText(reader.address).count()).toBe(1);
    expect(await menuRows(page)).toEqual(['Inbox', 'Sent', 'Drafts', 'Trash', 'Junk', 'Work', 'Create new folder']);
    expect(await menu.locator('[aria-current="page"] .mobile-menu-name').innerText()).toBe('Inbox');
    // only custom folders carry actions
    expect(await menu.getByRole('button', { name: /actions$/ }).allInnerTexts().then((all) => all.length)).toBe(1);
    expect(await menu.getByRole('button', { name: 'Work actions' }).count()).toBe(1);
    // The sheet slides up when it opens.
    await expect.poll(() => placement(page, 'Menu'), SOON).toMatchObject({ left: 0, width: PHONE.viewport.width, bottom: PHONE.viewport.height });
    await saveScreenshot(page, 'mobile-menu');

    // the other tabs
    await menu.getByRole('tab', { name: 'Account' }).click();
    expect(await menu.getByRole('list', { name: 'Account' }).getByRole('button').allInnerTexts()).toEqual(['Security', 'Settings', 'Logout']);
    await menu.getByRole('tab', { name: 'Aliases' }).click();
    expect(await menu.getByRole('list', { name: 'Aliases' }).getByRole('button').allInnerTexts()).toEqual(['All aliases enabled', 'Create alias']);
    await menu.getByRole('tab', { name: 'Folders' }).click();

    // choosing a folder follows its route and closes the menu
    // the unread badge is part of the row's name
    await menu.getByRole('button', { name: 'Work 1 unread', exact: true }).click();
    await expect.poll(() => path(page), SOON).toBe(`/mailbox/${work.id}`);
    await expect.poll(() => menu.count(), SOON).toBe(0);
    await expect.poll(() => header.getByRole('heading', { name: 'Work' }).count(), SOON).toBe(1);
    await expect.poll(() => rowSubjects(page), SOON).toEqual([first.subject]);

    // a message opens in the reader
    await page.locator('li[data-message]').first().click();
    await expect.poll(() => path(page), SOON).toMatch(new RegExp(`^/mailbox/${work.id}/message/\\d+$`));
    await expect.poll(() => page.getByRole('heading', { name: first.subject }).count(), SOON).toBe(1);
    await page.getByRole('button', { name: 'Back' }).click();
    await expect.poll(() => path(page), SOON).toBe(`/mailbox/${work.id}`);

    // a dialog opened from the menu is a bottom sheet; the menu comes back once it is done
    await page.getByRole('button', { name: 'Menu' }).click();
    await menu.getByRole('button', { name: 'Create new folder' }).click();
    const create = page.getByRole('dialog', { name: 'Create new folder' });
    await expect.poll(() => create.count(), SOON).toBe(1);
    expect(await menu.count()).toBe(0);
    await expect.poll(() => placement(page, 'Create new folder'), SOON).toMatchObject({
      left: 0,
      width: PHONE.viewport.width,
      bottom: PHONE.viewport.height,
    });
    // no Cancel button and no corner cross on a sheet
    expect(await create.getByRole('button').allInnerTexts()).toEqual(['Create']);
    await create.getByRole('textbox').fill('Trips');
    await saveScreenshot(page, 'mobile-sheet');
    await create.getByRole('button', { name: 'Create' }).click();
    await expect.poll(() => create.count(), SOON).toBe(0);
    await expect.poll(() => menuRows(page), SOON).toEqual(['Inbox', 'Sent', 'Drafts', 'Trash', 'Junk', 'Work', 'Trips', 'Create new folder']);

    expect(errors).toEqual([]);
    await context.close();
  });

  it('renames a custom folder from its row actions in a sheet and returns to the menu', async () => {
    const url = journey.server.url;
    const reader = await createAccount(url);
    await api(url, 'POST', '/mailboxes', { token: reader.accessToken, body: { path: 'Projects' } });
    const inbox = await mailboxByPath(url, reader, 'INBOX');
    const context = await newPhoneContext(journey.browser);
    const page = await context.newPage();
    await signIn(page, reader.username, reader.password);
    await expect.poll(() => path(page), SOON).toBe(`/mailbox/${inbox.id}`);
    await expect.poll(() => page.getByTestId('app-loader').count(), SOON).toBe(0);

    await page.getByRole('button', { name: 'Menu' }).click();
    await page.getByRole('button', { name: 'Projects actions' }).click();
    await page.getByRole('button', { name: 'Rename folder' }).click();
    const rename = page.getByRole('dialog', { name: 'Rename folder' });
    await expect.poll(() => rename.count(), SOON).toBe(1);
    expect(await rename.getByRole('textbox').inputValue()).toBe('Projects');
    expect(await rename.getByRole('textbox').getAttribute('placeholder')).toBe('New folder...');
    await rename.getByRole('textbox').fill('Junk');
    await rename.getByRole('button', { name: 'Rename' }).click();
    await expect.poll(() => rename.getByText('This folder already exists').count(), SOON).toBe(1);
    await rename.getByRole('textbox').fill('Plans');
    await rename.getByRole('button', { name: 'Rename' }).click();
    await expect.poll(() => rename.count(), SOON).toBe(0);
    await expect.poll(() => menuRows(page), SOON).toEqual(['Inbox', 'Sent', 'Drafts', 'Trash', 'Junk', 'Plans', 'Create new folder']);
    await context.close();
  });

  it('reads a message, acts on it from the "Choose action" sheets, moves it and answers it', async () => {
    const url = journey.server.url;
    const [ann, bob] = await Promise.all([createAccount(url), createAccount(url)]);
    await seedMail(url, ann, bob, 1, { subject: () => 'Trip plan', text: () => 'Meet at noon' });
    await api(url, 'POST', '/mailboxes', { token: bob.accessToken, body: { path: 'Work' } });
    const [inbox, work] = await Promise.all([mailboxByPath(url, bob, 'INBOX'), mailboxByPath(url, bob, 'Work')]);
    const { context, page, errors } = await openPhone(bob, `/mailbox/${inbox.id}`);

    await page.locator('li[data-message]').first().click();
    await expect.poll(() => page.getByRole('heading', { name: 'Trip plan' }).count(), SOON).toBe(1);
    // the phone toolbar: "Back" in words and a menu, no desktop actions
    const toolbar = page.getByRole('toolbar', { name: 'Message actions' });
    expect(await toolbar.getByRole('button').allInnerTexts()).toEqual(['Back', '']);
    // the sender by name alone, the date as a relative time
    const header = page.locator('.reader-recipient').first();
    expect(await header.locator('.reader-sender').innerText()).toBe(ann.username);
    expect(await header.locator('.reader-date').innerText()).toMatch(/ago$/);
    await saveScreenshot(page, 'mobile-reader');

    // the toolbar's sheet
    await toolbar.getByRole('button', { name: 'Actions' }).click();
    await expect.poll(() => sheetButtons(page, 'Choose action'), SOON).toEqual(['Trash', 'Junk', 'Move to', 'Mark as unread', 'Mark as starred']);
    // The sheet slides up when it opens.
    await expect.poll(() => placement(page, 'Choose action'), SOON).toMatchObject({ bottom: PHONE.viewport.height });
    await saveScreenshot(page, 'mobile-reader-actions');
    await sheet(page, 'Choose action').getByRole('button', { name: 'Mark as starred' }).click();
    await expect.poll(() => sheet(page, 'Choose action').count(), SOON).toBe(0);
    await expect.poll(() => page.locator('.reader-subject').getByRole('button', { name: 'Remove star' }).count(), SOON).toBe(1);

    // the sender header's sheet, and its picker stacked above it
    await header.getByRole('button', { name: 'Choose action' }).click();
    await expect.poll(() => sheetButtons(page, 'Choose action'), SOON).toEqual([
      'Trash',
      'Junk',
      'Remove star',
      'Mark as unread',
      'Move to folder',
      'Reply',
      'Forward',
    ]);
    await sheet(page, 'Choose action').getByRole('menuitem', { name: 'Move to folder' }).click();
    const picker = sheet(page, 'Move to folder');
    await expect.poll(() => sheetButtons(page, 'Move to folder'), SOON).toEqual(['Trash', 'Junk', 'Work', 'Create new folder']);
    await expect.poll(() => placement(page, 'Move to folder'), SOON).toMatchObject({ bottom: PHONE.viewport.height });
    await saveScreenshot(page, 'mobile-move-sheet');
    // "Create new folder" takes the picker's place; cancelling that dialog brings the picker back
    await picker.getByRole('button', { name: 'Create new folder' }).click();
    await expect.poll(() => sheet(page, 'Create new folder').count(), SOON).toBe(1);
    expect(await picker.count()).toBe(0);
    await tapAbove(page);
    await expect.poll(() => sheet(page, 'Create new folder').count(), SOON).toBe(0);
    await expect.poll(() => picker.count(), SOON).toBe(1);
    await picker.getByRole('button', { name: 'Work' }).click();
    // the moved message opens where it now is
    await expect.poll(() => path(page), SOON).toMatch(new RegExp(`^/mailbox/${work.id}/message/\\d+$`));
    await expect.poll(() => page.locator('.reader-badges').innerText(), SOON).toContain('Work');
    expect(await page.getByRole('dialog').count()).toBe(0);
    expect(await listAll(url, bob, inbox.id)).toEqual([]);

    // a reply opens the phone composer; once sent, the reader shows the sent message
    await page.locator('.reader-actions').getByRole('button', { name: 'Reply' }).click();
    const composer = sheet(page, 'Composer');
    // The composer and its editor load on first use.
    await expect.poll(() => composer.count(), { timeout: 40_000 }).toBe(1);
    await expect.poll(() => composer.locator('.composer-title').innerText(), SOON).toBe('Trip plan');
    await composer.getByRole('button', { name: 'Send message' }).click();
    const sent = await mailboxByPath(url, bob, 'Sent Mail');
    await expect.poll(() => path(page), SOON).toMatch(new RegExp(`^/mailbox/${sent.id}/message/\\d+$`));
    await expect.poll(() => composer.count(), SOON).toBe(0);
    await expect.poll(async () => (await listAll(url, ann, (await mailboxByPath(url, ann, 'INBOX')).id)).length, SOON).toBe(1);

    expect(errors).toEqual([]);
    await context.close();
  });

  it('deletes a folder from the menu after moving its emails with the picker sheet', async () => {
    const url = journey.server.url;
    const [ann, bob] = await Promise.all([createAccount(url), createAccount(url)]);
    await seedMail(url, ann, bob, 1, { subject: () => 'Filed away' });
    await api(url, 'POST', '/mailboxes', { token: bob.accessToken, body: { path: 'Archive' } });
    const [inbox, archive] = await Promise.all([mailboxByPath(url, bob, 'INBOX'), mailboxByPath(url, bob, 'Archive')]);
    const [mail] = await listAll(url, bob, inbox.id);
    await api(url, 'PUT', '/mailboxes/messages', { token: bob.accessToken, body: { destination: archive.id, batch: [{ mailbox: inbox.id, uid: mail.id }] } });
    const { context, page, errors } = await openPhone(bob, `/mailbox/${archive.id}`);

    await page.getByRole('button', { name: 'Menu' }).click();
    await page.getByRole('button', { name: 'Archive actions' }).click();
    await page.getByRole('button', { name: 'Delete folder' }).click();
    const dialog = sheet(page, 'Delete folder');
    await expect.poll(() => dialog.getByText('Choose what to do with emails inside').count(), SOON).toBe(1);
    expect(await sheet(page, 'Menu').count()).toBe(0);
    // no destination yet
    await dialog.getByRole('button', { name: 'Delete folder' }).click();
    await expect.poll(() => dialog.getByText('Please move the emails before deleting the folder').count(), SOON).toBe(1);
    // the picker opens over the delete sheet, without the folder itself and without "Create new folder"
    await dialog.getByRole('button', { name: /Move emails to/ }).click();
    await expect.poll(() => sheetButtons(page, 'Move to folder'), SOON).toEqual(['Inbox', 'Trash', 'Junk']);
    await sheet(page, 'Move to folder').getByRole('button', { name: 'Inbox' }).click();
    await expect.poll(() => dialog.getByRole('button', { name: /Move to Inbox/ }).count(), SOON).toBe(1);
    await dialog.getByRole('button', { name: 'Delete folder' }).click();

    await expect.poll(() => page.getByText('Folder is deleted successfully').count(), SOON).toBe(1);
    await expect.poll(() => path(page), SOON).toBe(`/mailbox/${inbox.id}`);
    await expect.poll(() => rowSubjects(page), SOON).toEqual(['Filed away']);
    expect((await listMailboxes(url, bob)).map((mailbox) => mailbox.path)).not.toContain('Archive');
    expect(errors).toEqual([]);
    await context.close();
  });

  it('selects a thread message by its avatar and deletes just that one from the selection bar in Trash', async () => {
    const url = journey.server.url;
    const [ann, bob] = await Promise.all([createAccount(url), createAccount(url)]);
    await seedMail(url, ann, bob, 1, { subject: () => 'Plan' });
    const [inbox, sent, trash] = await Promise.all([
      mailboxByPath(url, bob, 'INBOX'),
      mailboxByPath(url, bob, 'Sent Mail'),
      mailboxByPath(url, bob, 'Trash'),
    ]);
    const [plan] = await listAll(url, bob, inbox.id);
    // messages of the same second are not placed around each other
    await new Promise((resolve) => setTimeout(resolve, 1100));
    const reply = await api<{ id: number; mailbox: string }>(url, 'POST', '/messages/submit', {
      token: bob.accessToken,
      body: {
        from: { address: bob.address, name: bob.username },
        to: [{ address: ann.address, name: ann.username }],
        cc: [],
        bcc: [],
        attachments: [],
        captcha: '',
        subject: 'Re: Plan',
        html: '<p>agreed</p>',
        reference: { action: 'reply', mailbox: inbox.id, id: plan.id },
      },
    });
    expect(reply.status).toBe(200);
    await api(url, 'PUT', '/mailboxes/messages', {
      token: bob.accessToken,
      body: { destination: trash.id, batch: [{ mailbox: inbox.id, uid: plan.id }, { mailbox: sent.id, uid: reply.data.id }] },
    });
    const inTrash = await listAll(url, bob, trash.id);
    const shown = inTrash.find((message) => message.subject === 'Plan')!;
    const answer = inTrash.find((message) => message.subject === 'Re: Plan')!;
    const { context, page, errors } = await openPhone(bob, `/mailbox/${trash.id}/message/${shown.id}`);
    const deletes: string[] = [];
    page.on('request', (request) => {
      if (request.method() === 'DELETE') deletes.push(new URL(request.url()).pathname);
    });

    const entry = page.locator('.reader-thread-item');
    await expect.poll(() => entry.count(), SOON).toBe(1);
    expect(await page.locator('.reader-actions').count()).toBe(1);
    await entry.getByRole('button', { name: 'Select message' }).click();
    const bar = page.getByRole('toolbar', { name: 'Selected messages' });
    await expect.poll(() => bar.getByRole('button').allInnerTexts(), SOON).toEqual(['Unread', 'Mark starr', 'Junk', 'Delete']);
    // reply actions give way to the selection
    expect(await page.locator('.reader-actions').count()).toBe(0);

    await bar.getByRole('button', { name: 'Delete' }).click();
    await expect.poll(() => entry.count(), SOON).toBe(0);
    expect(deletes).toEqual([`/v1/mailboxes/${trash.id}/messages/${answer.id}`]);
    expect((await listAll(url, bob, trash.id)).map((message) => message.subject)).toEqual(['Plan']);
    // the shown message stays, and the bar is gone with the selection
    expect(path(page)).toBe(`/mailbox/${trash.id}/message/${shown.id}`);
    expect(await bar.count()).toBe(0);
    expect(errors).toEqual([]);
    await context.close();
  });
});
