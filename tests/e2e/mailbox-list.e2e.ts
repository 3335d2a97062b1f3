import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { api, createAccount } from './support/account';
import path from 'node:path';
import { artifactsDir } from './support/paths';
import { useServiceAndBrowser } from './support/journey';
import { listAll, listMailboxes, mailboxByPath, openMailPage, rowKeys, rowSubjects, seedMail, type SentRequest } from './support/mail';

const journey = useServiceAndBrowser();

const SOON = { timeout: 8_000 };

const requestsTo = (requests: SentRequest[], method: string, path: RegExp) =>
  requests.filter((request) => request.method === method && path.test(request.path));

async function chooseFilter(page: Page, title: string) {
  await toolbar(page).getByRole('button', { name: /^(Filter|Read|Unread|Starred|With attachments|All messages)$/ }).click();
  await page.getByRole('dialog', { name: 'Filter by' }).getByRole('menuitemradio', { name: title, exact: true }).click();
}

const toolbar = (page: Page) => page.getByRole('toolbar', { name: 'Message actions' });

async function selectAll(page: Page) {
  await page.getByLabel(/Select all/).check();
}

describe('the message list', () => {
  it('pages through 125 messages by the sentinel without repeats', async () => {
    const url = journey.server.url;
    const [sender, reader] = await Promise.all([createAccount(url), createAccount(url)]);
    await seedMail(url, sender, reader, 125, { subject: (index) => `Paging ${index}` });
    const inbox = await mailboxByPath(url, reader, 'INBOX');
    const expected = (await listAll(url, reader, inbox.id)).map((message) => `${message.mailbox}/${message.id}`);
    const { page, requests, errors, close } = await openMailPage(journey, reader, `/app/mailbox/${inbox.id}`);

    await expect.poll(async () => (await rowKeys(page)).length, SOON).toBe(50);
    expect(await page.title()).toBe(`(125) Inbox | Velmor Mail`);
    for (const shown of [100, 125]) {
      await page.getByTestId('page-sentinel').scrollIntoViewIfNeeded();
      await expect.poll(async () => (await rowKeys(page)).length, SOON).toBe(shown);
    }
    expect(await page.getByTestId('page-sentinel').count()).toBe(0);
    expect(await rowKeys(page)).toEqual(expected);
    // pages carry the cursor as the service gave it, and nothing else
    const pages = requestsTo(requests, 'GET', /\/messages$/).filter((request) => request.query.startsWith('?cursor='));
    expect(pages).toHaveLength(2);
    expect(pages.every((request) => /^\?cursor=[^&]+$/.test(request.query))).toBe(true);
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.locator('ul[aria-label="Messages"] > li').nth(2).hover();
    await page.screenshot({ path: path.join(artifactsDir, 'mailbox-list.png') });
    expect(errors).toEqual([]);
    await close();
  });

  it('loads further pages by itself while the filter leaves the loaded ones empty', async () => {
    const url = journey.server.url;
    const [sender, reader] = await Promise.all([createAccount(url), createAccount(url)]);
    await seedMail(url, sender, reader, 56, { subject: (index) => `Older ${index}` });
    const inbox = await mailboxByPath(url, reader, 'INBOX');
    // only the oldest is starred: the first page of 50 has none
    const oldest = (await listAll(url, reader, inbox.id)).at(-1)!;
    const star = { batch: [{ mailbox: inbox.id, uid: oldest.id }], flagged: true };
    expect((await api(url, 'PATCH', '/mailboxes/messages', { token: reader.accessToken, body: star })).status).toBe(200);
    const { page, errors, close } = await openMailPage(journey, reader, `/app/mailbox/${inbox.id}`);

    await expect.poll(async () => (await rowKeys(page)).length, SOON).toBe(50);
    await chooseFilter(page, 'Starred');
    await expect.poll(() => rowSubjects(page), SOON).toEqual([oldest.subject]);
    expect(await page.getByTestId('page-sentinel').count()).toBe(0);
    expect(errors).toEqual([]);
    await close();
  });

  it('filters by read state, stars and attachments', async () => {
    const url = journey.server.url;
    const [sender, reader] = await Promise.all([createAccount(url), createAccount(url)]);
    await seedMail(url, sender, reader, 5, { subject: (index) => `Filter ${index}`, withAttachment: (index) => index === 1 || index === 4 });
    const inbox = await mailboxByPath(url, reader, 'INBOX');
    const messages = await listAll(url, reader, inbox.id);
    const bySubject = (subject: string) => messages.find((message) => message.subject === subject)!;
    const batch = (...subjects: string[]) => subjects.map((subject) => ({ mailbox: inbox.id, uid: bySubject(subject).id }));
    await api(url, 'PATCH', '/mailboxes/messages', { token: reader.accessToken, body: { batch: batch('Filter 0', 'Filter 1'), seen: true } });
    await api(url, 'PATCH', '/mailboxes/messages', { token: reader.accessToken, body: { batch: batch('Filter 2'), flagged: true } });

    const { page, requests, close } = await openMailPage(journey, reader, `/app/mailbox/${inbox.id}`);
    await expect.poll(() => rowSubjects(page), SOON).toEqual(['Filter 4', 'Filter 3', 'Filter 2', 'Filter 1', 'Filter 0']);
    const cases: [string, string[]][] = [
      ['Read', ['Filter 1', 'Filter 0']],
      ['Unread', ['Filter 4', 'Filter 3', 'Filter 2']],
      ['Starred', ['Filter 2']],
      ['With attachments', ['Filter 4', 'Filter 1']],
      ['All messages', ['Filter 4', 'Filter 3', 'Filter 2', 'Filter 1', 'Filter 0']],
    ];
    for (const [title, subjects] of cases) {
      await chooseFilter(page, title);
      await expect.poll(() => rowSubjects(page), SOON).toEqual(subjects);
    }

    // "Mark as read" under "Unread" hides those rows; the others stay, and "all" shows them all again
    await chooseFilter(page, 'Unread');
    await page.getByLabel('Select Filter 3').check();
    await toolbar(page).getByRole('button', { name: 'Mark as read' }).click();
    await expect.poll(() => rowSubjects(page), SOON).toEqual(['Filter 4', 'Filter 2']);
    await toolbar(page).getByRole('button', { name: 'Clear selection' }).click();
    await chooseFilter(page, 'All messages');
    await expect.poll(() => rowSubjects(page), SOON).toHaveLength(5);

    // "Mark all as read" under "Starred" marks only the starred rows' threads
    await chooseFilter(page, 'Starred');
    await expect.poll(() => rowSubjects(page), SOON).toEqual(['Filter 2']);
    await toolbar(page).getByRole('button', { name: 'Mark all as read' }).click();
    await expect.poll(() => requestsTo(requests, 'PATCH', /^\/v1\/mailboxes\/messages$/).at(-1)?.body, SOON).toEqual({
      threads: [bySubject('Filter 2').thread],
      seen: true,
    });
    // the request was seen leaving; poll until the service has applied it
    await expect
      .poll(async () => (await listAll(url, reader, inbox.id)).filter((message) => !message.seen).map((message) => message.subject), SOON)
      .toEqual(['Filter 4']);

    // an empty filtered list shows the filter's empty state
    await page.getByRole('button', { name: 'Remove star' }).click();
    await chooseFilter(page, 'Starred');
    await expect.poll(() => page.getByText('Change filter criteria').count(), SOON).toBe(1);
    await close();
  });

  it('marks, stars, moves and deletes a selection with the right request forms', async () => {
    const url = journey.server.url;
    const [sender, reader] = await Promise.all([createAccount(url), createAccount(url)]);
    await seedMail(url, sender, reader, 6, { subject: (index) => `Bulk ${index}` });
    const created = await api<{ id: string }>(url, 'POST', '/mailboxes', { token: reader.accessToken, body: { path: 'Archive' } });
    const archive = created.data.id;
    const inbox = await mailboxByPath(url, reader, 'INBOX');
    const trash = await mailboxByPath(url, reader, 'Trash');
    const seeded = await listAll(url, reader, inbox.id);
    const threads = seeded.map((message) => message.thread).sort();
    const pairs = seeded.map((message) => ({ mailbox: inbox.id, uid: message.id }));
    const byUid = (a: { uid: number }, b: { uid: number }) => a.uid - b.uid;

    const { page, requests, errors, close } = await openMailPage(journey, reader, `/app/mailbox/${inbox.id}`);
    await expect.poll(() => rowSubjects(page), SOON).toHaveLength(6);

    await selectAll(page);
    await expect.poll(() => page.getByText('6 Select all').count(), SOON).toBe(1);
    await toolbar(page).getByRole('button', { name: 'Mark as read' }).click();
    await expect.poll(async () => (await mailboxByPath(url, reader, 'INBOX')).unseen, SOON).toBe(0);
    const read = requestsTo(requests, 'PATCH', /^\/v1\/mailboxes\/messages$/).at(-1)!.body as { threads: string[]; seen: boolean };
    expect({ ...read, threads: [...read.threads].sort() }).toEqual({ threads, seen: true });
    await expect.poll(() => toolbar(page).getByRole('button', { name: 'Mark as unread' }).count(), SOON).toBe(1);

    await toolbar(page).getByRole('button', { name: 'Mark as starred' }).click();
    await expect.poll(async () => (await listAll(url, reader, inbox.id)).every((message) => message.flagged), SOON).toBe(true);
    const star = requestsTo(requests, 'PATCH', /^\/v1\/mailboxes\/messages$/).at(-1)!.body as { batch: { uid: number }[] };
    expect({ ...star, batch: [...star.batch].sort(byUid) }).toEqual({ batch: pairs.sort(byUid), flagged: true });

    await toolbar(page).getByRole('button', { name: 'Move to' }).click();
    await page.getByRole('dialog', { name: 'Move to' }).getByRole('button', { name: 'Archive' }).click();
    await expect.poll(async () => (await listMailboxes(url, reader)).find((mailbox) => mailbox.id === archive)?.total, SOON).toBe(6);
    const toArchive = requestsTo(requests, 'PUT', /^\/v1\/mailboxes\/messages$/).at(-1)!.body as { destination: string; batch: { uid: number }[] };
    expect({ ...toArchive, batch: [...toArchive.batch].sort(byUid) }).toEqual({ destination: archive, batch: pairs.sort(byUid) });
    await expect.poll(() => page.getByText('Messages will appear here').count(), SOON).toBe(1);

    await page.getByRole('link', { name: 'Archive' }).click();
    await expect.poll(() => rowSubjects(page), SOON).toHaveLength(6);
    await selectAll(page);
    await toolbar(page).getByRole('button', { name: 'Trash', exact: true }).click();
    await expect.poll(async () => (await mailboxByPath(url, reader, 'Trash')).total, SOON).toBe(6);
    const toTrash = requestsTo(requests, 'PUT', /^\/v1\/mailboxes\/messages$/).at(-1)!.body as { destination: string; threads: string[] };
    expect({ ...toTrash, threads: [...toTrash.threads].sort() }).toEqual({ destination: trash.id, threads });

    await page.getByRole('link', { name: 'Trash' }).click();
    await expect.poll(() => rowSubjects(page), SOON).toHaveLength(6);
    await selectAll(page);
    await toolbar(page).getByRole('button', { name: 'Delete forever' }).click();
    await expect.poll(async () => (await mailboxByPath(url, reader, 'Trash')).total, SOON).toBe(0);
    expect(requestsTo(requests, 'DELETE', /^\/v1\/mailboxes\/\d+\/messages\/\d+$/)).toHaveLength(6);
    await expect.poll(() => page.getByText('No waste in your mailbox').count(), SOON).toBe(1);
    expect(errors).toEqual([]);
    await close();
  });

  it('opens rows and acts on one row at a time', async () => {
    const url = journey.server.url;
    const [sender, reader] = await Promise.all([createAccount(url), createAccount(url)]);
    await seedMail(url, sender, reader, 3, { subject: (index) => `Row ${index}` });
    const secret = await api(url, 'POST', '/messages/submit', {
      token: sender.accessToken,
      body: {
        from: { address: sender.address, name: 'Sender', secret: 'wrapped-for-sender' },
        to: [{ address: reader.address, name: 'Reader', secret: 'wrapped-for-reader' }],
        cc: [],
        bcc: [],
        subject: 'Secret',
        html: '',
        text: 'cipher text',
        encrypted: true,
        encryptionType: 'a2a',
        attachments: [],
        captcha: '',
      },
    });
    expect(secret.status).toBe(200);
    const inbox = await mailboxByPath(url, reader, 'INBOX');
    const trash = await mailboxByPath(url, reader, 'Trash');
    const seeded = await listAll(url, reader, inbox.id);
    const find = (subject: string) => seeded.find((message) => message.subject === subject)!;
    const row = (page: Page, subject: string) => page.locator('ul[aria-label="Messages"] > li', { hasText: subject });
    const { page, requests, errors, close } = await openMailPage(journey, reader, `/app/mailbox/${inbox.id}`);
    await expect.poll(() => rowSubjects(page), SOON).toEqual(['Secret', 'Row 2', 'Row 1', 'Row 0']);
    expect(await row(page, 'Secret').innerText()).toContain('Velmor Secured message');

    // end-to-end mail outside secure mode asks for the password first
    await row(page, 'Secret').click();
    const prompt = page.getByRole('dialog', { name: 'Enter your password' });
    await expect.poll(() => prompt.count(), SOON).toBe(1);
    expect(await prompt.innerText()).toContain('To open Velmor encrypted emails, you need to enable secure mode by entering the password for your account.');
    await prompt.getByRole('button', { name: 'Cancel' }).click();
    expect(new URL(page.url()).pathname).toBe(`/mailbox/${inbox.id}`);

    await row(page, 'Row 2').hover();
    await row(page, 'Row 2').getByRole('button', { name: 'Mark as read' }).click();
    await expect.poll(() => requestsTo(requests, 'PATCH', /^\/v1\/mailboxes\/messages$/).at(-1)?.body, SOON).toEqual({
      threads: [find('Row 2').thread],
      seen: true,
    });
    await row(page, 'Row 1').getByRole('button', { name: 'Mark as starred' }).click();
    await expect.poll(() => requestsTo(requests, 'PATCH', /^\/v1\/mailboxes\/messages$/).at(-1)?.body, SOON).toEqual({
      flagged: true,
      batch: [{ mailbox: inbox.id, uid: find('Row 1').id }],
    });
    await row(page, 'Row 0').hover();
    await row(page, 'Row 0').getByRole('button', { name: 'Move to Trash' }).click();
    await expect.poll(() => rowSubjects(page), SOON).toEqual(['Secret', 'Row 2', 'Row 1']);
    await expect.poll(async () => (await mailboxByPath(url, reader, 'Trash')).total, SOON).toBe(1);
    expect(requestsTo(requests, 'PUT', /^\/v1\/mailboxes\/messages$/).at(-1)?.body).toEqual({ destination: trash.id, threads: [find('Row 0').thread] });
    const state = await listAll(url, reader, inbox.id);
    expect(state.find((message) => message.subject === 'Row 2')?.seen).toBe(true);
    expect(state.find((message) => message.subject === 'Row 1')?.flagged).toBe(true);

    await row(page, 'Row 1').locator('.message-subject').click();
    await expect.poll(() => new URL(page.url()).pathname, SOON).toBe(`/mailbox/${inbox.id}/message/${find('Row 1').id}`);
    expect(errors).toEqual([]);
    await close();
  });

  it('opens the short-address result from the checkout return and drops the query when it closes', async () => {
    const url = journey.server.url;
    const reader = await createAccount(url);
    const inbox = await mailboxByPath(url, reader, 'INBOX');
    const { page, close } = await openMailPage(journey, reader, `/app/mailbox/${inbox.id}?address=short%40velmor.test&period=365`);
    const dialog = page.getByRole('dialog');
    await expect.poll(() => dialog.count(), SOON).toBe(1);
    await dialog.getByRole('button', { name: 'Close' }).first().click();
    await expect.poll(() => new URL(page.url()).search, SOON).toBe('');
    expect(await dialog.count()).toBe(0);
    await close();
  });
});
