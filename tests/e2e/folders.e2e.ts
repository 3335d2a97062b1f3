import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { api, createAccount, type Account } from './support/account';
import { useServiceAndBrowser } from './support/journey';
import { listAll, listMailboxes, mailboxByPath, openMailPage, rowSubjects, seedMail } from './support/mail';

const journey = useServiceAndBrowser();

const SOON = { timeout: 8_000 };

async function folderPaths(account: Account): Promise<string[]> {
  return (await listMailboxes(journey.server.url, account)).map((mailbox) => mailbox.path);
}

/** The custom folders' sidebar entries as shown: names, and "More"/"Less" for the marker. */
function customEntries(page: Page): Promise<string[]> {
  return page.locator('ul[aria-label="Custom folders"] > li').allInnerTexts().then((texts) => texts.map((text) => text.trim()));
}

async function submitFolderName(page: Page, title: string, name: string) {
  const dialog = page.getByRole('dialog', { name: title });
  await dialog.getByRole('textbox').fill(name);
  await dialog.getByRole('button', { name: /^(Create|Rename)$/ }).click();
}

async function openFolderMenu(page: Page, name: string) {
  await page.getByRole('link', { name, exact: true }).hover();
  await page.getByRole('button', { name: `${name} actions`, exact: true }).click();
}

describe('custom folders', () => {
  it('creates, renames and deletes a folder, moving its messages out first', async () => {
    const url = journey.server.url;
    const [sender, reader] = await Promise.all([createAccount(url), createAccount(url)]);
    await seedMail(url, sender, reader, 3, { subject: (index) => `Folder mail ${index}` });
    const inbox = await mailboxByPath(url, reader, 'INBOX');
    const { page, requests, errors, close } = await openMailPage(journey, reader, `/app/mailbox/${inbox.id}`);
    await expect.poll(() => page.getByRole('link', { name: 'Inbox' }).count(), SOON).toBe(1);

    // a main mailbox's name in another case is taken
    await page.getByRole('button', { name: 'Create new folder' }).click();
    await submitFolderName(page, 'Create new folder', 'INBOX');
    await expect.poll(() => page.getByRole('dialog', { name: 'Create new folder' }).getByText('This folder already exists').count(), SOON).toBe(1);
    expect(requests.filter((request) => request.method === 'POST' && request.path === '/v1/mailboxes')).toEqual([]);
    // the input stops at 16 characters
    await page.getByRole('dialog', { name: 'Create new folder' }).getByRole('textbox').fill('');
    await expect.poll(() => page.getByText('This field cannot be empty').count(), SOON).toBe(1);
    await submitFolderName(page, 'Create new folder', 'Projects and more and more');
    await expect.poll(() => page.getByRole('dialog', { name: 'Create new folder' }).count(), SOON).toBe(0);
    await expect.poll(() => folderPaths(reader), SOON).toContain('Projects and mor');
    await expect.poll(() => page.getByRole('link', { name: 'Projects and mor' }).count(), SOON).toBe(1);

    await openFolderMenu(page, 'Projects and mor');
    await page.getByRole('button', { name: 'Rename', exact: true }).click();
    const rename = page.getByRole('dialog', { name: 'Rename folder' });
    expect(await rename.getByRole('textbox').inputValue()).toBe('Projects and mor');
    await submitFolderName(page, 'Rename folder', 'Trash');
    await expect.poll(() => rename.getByText('This folder already exists').count(), SOON).toBe(1);
    await submitFolderName(page, 'Rename folder', 'Work');
    await expect.poll(() => rename.count(), SOON).toBe(0);
    await expect.poll(() => page.getByRole('link', { name: 'Work', exact: true }).count(), SOON).toBe(1);
    const work = await mailboxByPath(url, reader, 'Work');

    // the folder's messages go back to the inbox before it is deleted
    const seeded = await listAll(url, reader, inbox.id);
    await api(url, 'PUT', '/mailboxes/messages', {
      token: reader.accessToken,
      body: { destination: work.id, batch: seeded.map((message) => ({ mailbox: inbox.id, uid: message.id })) },
    });
    await openFolderMenu(page, 'Work');
    await page.getByRole('button', { name: 'Delete', exact: true }).click();
    const remove = page.getByRole('dialog', { name: 'Delete folder' });
    await remove.getByRole('button', { name: 'Delete folder' }).click();
    await expect.poll(() => remove.getByText('Please move the emails before deleting the folder').count(), SOON).toBe(1);
    await remove.getByRole('button', { name: 'Move emails to...' }).click();
    const picker = page.getByRole('dialog', { name: 'Move to' });
    // the folder being deleted is no destination, and there is no "Create new folder" here
    expect(await picker.getByRole('button').allInnerTexts()).toEqual(['Inbox', 'Trash', 'Junk']);
    await picker.getByRole('button', { name: 'Inbox' }).click();
    await remove.getByRole('button', { name: 'Delete folder' }).click();
    await expect.poll(() => page.getByText('Folder is deleted successfully').count(), SOON).toBe(1);
    await expect.poll(() => new URL(page.url()).pathname, SOON).toBe(`/mailbox/${inbox.id}`);
    expect(await folderPaths(reader)).not.toContain('Work');
    expect((await mailboxByPath(url, reader, 'INBOX')).total).toBe(3);
    const sequence = requests
      .filter((request) => request.path.startsWith(`/v1/mailboxes/${work.id}`) || request.method === 'PUT')
      .map((request) => `${request.method} ${request.path}${request.query}`);
    expect(sequence.slice(-3)).toEqual([`GET /v1/mailboxes/${work.id}/messages`, 'PUT /v1/mailboxes/messages', `DELETE /v1/mailboxes/${work.id}`]);
    expect(errors).toEqual([]);
    await close();
  });

  it('reorders custom folders by dragging and keeps the order after a reload', async () => {
    const url = journey.server.url;
    const reader = await createAccount(url);
    for (const path of ['Alpha', 'Beta', 'Gamma', 'Delta']) {
      await api(url, 'POST', '/mailboxes', { token: reader.accessToken, body: { path } });
    }
    const inbox = await mailboxByPath(url, reader, 'INBOX');
    const { page, requests, close } = await openMailPage(journey, reader, `/app/mailbox/${inbox.id}`);
    await expect.poll(() => customEntries(page), SOON).toEqual(['Alpha', 'Beta', 'More']);
    await page.getByRole('button', { name: 'More' }).click();
    await expect.poll(() => customEntries(page), SOON).toEqual(['Alpha', 'Beta', 'Less', 'Gamma', 'Delta']);

    // Delta to the top with the keyboard: lift, four steps up, drop
    const delta = await mailboxByPath(url, reader, 'Delta');
    await page.locator(`li[data-folder="${delta.id}"]`).focus();
    await page.keyboard.press('Space');
    for (let step = 0; step < 4; step++) {
      await page.waitForTimeout(250);
      await page.keyboard.press('ArrowUp');
    }
    await page.waitForTimeout(250);
    await page.keyboard.press('Space');
    await expect.poll(() => customEntries(page), SOON).toEqual(['Delta', 'Alpha', 'Beta', 'Less', 'Gamma']);
    await expect.poll(() => requests.filter((request) => request.method === 'PATCH' && request.path === '/v1/users/profile').length, SOON).toBe(1);
    const { data: profile } = await api<{ mailboxPositions: { id: string; index: number }[] }>(url, 'GET', '/users/profile', {
      token: reader.accessToken,
    });
    expect(profile.mailboxPositions.map((entry) => entry.id)).toEqual([
      delta.id,
      (await mailboxByPath(url, reader, 'Alpha')).id,
      (await mailboxByPath(url, reader, 'Beta')).id,
      'expand',
      (await mailboxByPath(url, reader, 'Gamma')).id,
    ]);

    await page.reload();
    await expect.poll(() => customEntries(page), SOON).toEqual(['Delta', 'Alpha', 'Beta', 'More']);
    await close();
  });

  it('refreshes the inbox on demand, before the next poll', async () => {
    const url = journey.server.url;
    const [sender, reader] = await Promise.all([createAccount(url), createAccount(url)]);
    const inbox = await mailboxByPath(url, reader, 'INBOX');
    const { page, close } = await openMailPage(journey, reader, `/app/mailbox/${inbox.id}`);
    await expect.poll(() => page.getByText('Messages will appear here').count(), SOON).toBe(1);
    await seedMail(url, sender, reader, 1, { subject: () => 'Fresh' });
    await page.getByRole('button', { name: 'Refresh inbox' }).click();
    // well inside the 10 s poll
    await expect.poll(() => rowSubjects(page), { timeout: 4_000 }).toEqual(['Fresh']);
    expect(await page.getByLabel('1 unread').count()).toBe(1);
    await close();
  });
});
