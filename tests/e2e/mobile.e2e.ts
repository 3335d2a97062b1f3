import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { api, createAccount } from './support/account';
import { collectPageErrors, newPhoneContext, PHONE, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { listAll, mailboxByPath, rowSubjects, seedMail } from './support/mail';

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
    await saveScreenshot(page, 'mobile-reader');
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
});
