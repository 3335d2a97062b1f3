import { describe, expect, it } from 'vitest';
import type { BrowserContext, CDPSession, Locator, Page } from 'playwright-core';
import { api, createAccount, storeSession, type Account } from './support/account';
import { collectPageErrors, PHONE, saveScreenshot, TABLET } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { listAll, mailboxByPath, rowSubjects, seedMail, type SentRequest } from './support/mail';

const journey = useServiceAndBrowser();

// The machine is busy, sheets slide in and swiped rows come back after a second.
const SOON = { timeout: 15_000 };

interface TouchPage {
  page: Page;
  context: BrowserContext;
  cdp: CDPSession;
  requests: SentRequest[];
  errors: string[];
}

/** A signed-in touch device (a phone unless told) on the given client path. */
async function openTouchPage(account: Account, path: string, device: typeof PHONE = PHONE): Promise<TouchPage> {
  const context = await journey.browser.newContext(device);
  const page = await context.newPage();
  const errors = collectPageErrors(page);
  const requests: SentRequest[] = [];
  page.on('request', (request) => {
    const url = new URL(request.url());
    if (url.pathname.startsWith('/v1/')) requests.push({ method: request.method(), path: url.pathname, query: url.search, body: null });
  });
  await storeSession(page, journey.server.url, account);
  await page.goto(`${journey.server.url}${path}`);
  // The loader comes with the signed-in layout and covers it until the first loads are done.
  await expect.poll(() => page.locator('header h1').count(), SOON).toBe(1);
  await expect.poll(() => page.getByTestId('app-loader').count(), SOON).toBe(0);
  return { page, context, cdp: await context.newCDPSession(page), requests, errors };
}

const row = (page: Page, subject: string) => page.locator('ul[aria-label="Messages"] > li').filter({ hasText: subject });

/** A horizontal drag across a row with real touch events, from near the edge it moves away from. */
async function swipe(cdp: CDPSession, target: Locator, dx: number) {
  // a row still sliding back would take the touch on the wrong element
  await target.locator('.message-row-mobile').evaluate((row) => Promise.all(row.getAnimations().map((animation) => animation.finished)));
  const box = await target.boundingBox();
  if (!box) throw new Error('row is not shown');
  const y = Math.round(box.y + box.height / 2);
  const x0 = dx > 0 ? 30 : Math.round(box.width - 30);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: x0, y }] });
  const steps = 12;
  for (let step = 1; step <= steps; step += 1) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x0 + Math.round((dx * step) / steps), y }] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const swipeState = (target: Locator) => target.getAttribute('data-swipe');
const composeButton = (page: Page) => page.getByRole('button', { name: 'New message' });

async function messageBySubject(account: Account, path: string, subject: string) {
  const box = await mailboxByPath(journey.server.url, account, path);
  return (await listAll(journey.server.url, account, box.id)).find((message) => message.subject === subject);
}

describe('the message list on a phone', () => {
  it('shows rows and swipes them to read, star and trash', async () => {
    const url = journey.server.url;
    const [sender, reader] = await Promise.all([createAccount(url), createAccount(url)]);
    await seedMail(url, sender, reader, 3, { subject: (index) => `Swipe ${index}`, text: (index) => `Preview text ${index}` });
    const inbox = await mailboxByPath(url, reader, 'INBOX');
    const { page, cdp, errors, context } = await openTouchPage(reader, `/app/mailbox/${inbox.id}`);

    await expect.poll(() => rowSubjects(page), SOON).toEqual(['Swipe 2', 'Swipe 1', 'Swipe 0']);
    const first = row(page, 'Swipe 2');
    // author with its unread dot, subject, preview and date
    expect(await first.locator('.message-author').innerText()).toBe(sender.username);
    expect(await first.getByLabel('Unread').count()).toBe(1);
    expect(await first.locator('.message-intro').innerText()).toBe('Preview text 2');
    expect(await first.locator('time').innerText()).toMatch(/\d{1,2}:\d{2}/);
    // a closed row offers only its avatar: the swipe actions stay out of reach
    expect(await first.getByRole('button').count()).toBe(1);
    expect(await composeButton(page).count()).toBe(1);
    await saveScreenshot(page, 'mobile-list-inbox');

    // a long drag right marks read; the row slides back by itself
    await swipe(cdp, first, 260);
    await expect.poll(async () => (await messageBySubject(reader, 'INBOX', 'Swipe 2'))?.seen, SOON).toBe(true);
    expect(await first.getByLabel('Unread').count()).toBe(0);
    await expect.poll(() => swipeState(first), SOON).toBe('closed');

    // a shorter drag left rests open on the star, move and trash actions
    const second = row(page, 'Swipe 1');
    await swipe(cdp, second, -160);
    await expect.poll(() => swipeState(second), SOON).toBe('right');
    expect(await second.getByRole('button', { name: /^(Star|Starred|Move|Trash)$/ }).allInnerTexts()).toEqual(['Star', 'Move', 'Trash']);
    // opening another row closes the first: only one stays open
    const third = row(page, 'Swipe 0');
    await swipe(cdp, third, 90);
    await expect.poll(() => swipeState(third), SOON).toBe('left');
    expect(await third.getByRole('button', { name: 'Read', exact: true }).count()).toBe(1);
    await expect.poll(() => swipeState(second), SOON).toBe('closed');
    // a short drag back closes it
    await swipe(cdp, third, -30);
    await expect.poll(() => swipeState(third), SOON).toBe('closed');

    // the star action of an open row
    await swipe(cdp, second, -160);
    await expect.poll(() => swipeState(second), SOON).toBe('right');
    await second.getByRole('button', { name: 'Star', exact: true }).click();
    await expect.poll(async () => (await messageBySubject(reader, 'INBOX', 'Swipe 1'))?.flagged, SOON).toBe(true);
    await expect.poll(() => swipeState(second), SOON).toBe('closed');
    expect(await second.getByRole('img', { name: 'Starred' }).count()).toBe(1);

    // a long drag left sends the row to Trash
    await swipe(cdp, second, -300);
    await expect.poll(() => rowSubjects(page), SOON).toEqual(['Swipe 2', 'Swipe 0']);
    await expect.poll(async () => (await messageBySubject(reader, 'Trash', 'Swipe 1'))?.subject, SOON).toBe('Swipe 1');

    expect(errors).toEqual([]);
    await context.close();
  });

  it('acts on a selection from the bottom bar and filters the list', async () => {
    const url = journey.server.url;
    const [sender, reader] = await Promise.all([createAccount(url), createAccount(url)]);
    await seedMail(url, sender, reader, 3, { subject: (index) => `Pick ${index}`, withAttachment: (index) => index === 0 });
    const inbox = await mailboxByPath(url, reader, 'INBOX');
    const { page, errors, context } = await openTouchPage(reader, `/app/mailbox/${inbox.id}`);
    await expect.poll(() => rowSubjects(page), SOON).toEqual(['Pick 2', 'Pick 1', 'Pick 0']);
    const header = page.locator('header');

    // the filter list in its phone order; the choice shows beside and under the mailbox name
    await header.getByRole('button', { name: 'Filters' }).click();
    const filters = page.getByRole('dialog', { name: 'Filter by' });
    await expect.poll(() => filters.getByRole('menuitemradio').allInnerTexts(), SOON).toEqual(['All', 'Starred', 'With attachments', 'Read', 'Unread']);
    await filters.getByRole('menuitemradio', { name: 'With attachments' }).click();
    await expect.poll(() => rowSubjects(page), SOON).toEqual(['Pick 0']);
    expect(await filters.count()).toBe(0);
    expect(await header.getByRole('img', { name: 'Filter: With attachments' }).count()).toBe(1);
    expect(await header.locator('.mobile-filter-current').innerText()).toBe('With attachments');
    await header.getByRole('button', { name: 'Filters' }).click();
    await filters.getByRole('menuitemradio', { name: 'All', exact: true }).click();
    await expect.poll(() => rowSubjects(page), SOON).toEqual(['Pick 2', 'Pick 1', 'Pick 0']);
    expect(await header.getByRole('img', { name: /^Filter:/ }).count()).toBe(0);

    // nothing selected: no bottom bar; the avatar selects
    const bar = page.getByRole('toolbar', { name: 'Selected messages' });
    expect(await bar.count()).toBe(0);
    await page.getByRole('button', { name: 'Select Pick 2' }).click();
    await page.getByRole('button', { name: 'Select Pick 1' }).click();
    await expect.poll(() => header.getByText('Selected: 2').count(), SOON).toBe(1);
    expect(await bar.getByRole('button').allInnerTexts()).toEqual(['Read', 'Mark star', 'Move to', 'Trash']);
    expect(await composeButton(page).count()).toBe(0);
    // tapping a selected avatar again drops only that one
    await page.getByRole('button', { name: 'Select Pick 1' }).click();
    await expect.poll(() => header.getByText('Selected: 1').count(), SOON).toBe(1);
    await page.getByRole('button', { name: 'Select Pick 1' }).click();
    await saveScreenshot(page, 'mobile-list-selection');

    await bar.getByRole('button', { name: 'Read' }).click();
    await expect.poll(() => bar.getByRole('button', { name: 'Unread' }).count(), SOON).toBe(1);
    await expect.poll(async () => (await listAll(url, reader, inbox.id)).map((message) => [message.subject, message.seen]), SOON).toEqual([
      ['Pick 2', true],
      ['Pick 1', true],
      ['Pick 0', false],
    ]);
    await bar.getByRole('button', { name: 'Mark star' }).click();
    await expect.poll(() => bar.getByRole('button', { name: 'Mark no star' }).count(), SOON).toBe(1);
    await expect.poll(async () => (await listAll(url, reader, inbox.id)).filter((message) => message.flagged).length, SOON).toBe(2);

    // "Move to" opens the folder picker; Trash empties the selection
    await bar.getByRole('button', { name: 'Move to' }).click();
    const picker = page.getByRole('dialog', { name: 'Move to folder' });
    await expect.poll(() => picker.count(), SOON).toBe(1);
    await page.keyboard.press('Escape');
    await expect.poll(() => picker.count(), SOON).toBe(0);
    await bar.getByRole('button', { name: 'Trash' }).click();
    await expect.poll(() => rowSubjects(page), SOON).toEqual(['Pick 0']);
    expect(await bar.count()).toBe(0);
    await expect.poll(() => composeButton(page).count(), SOON).toBe(1);
    await expect.poll(async () => (await listAll(url, reader, (await mailboxByPath(url, reader, 'Trash')).id)).length, SOON).toBe(2);

    // "Cancel" leaves selection mode
    await page.getByRole('button', { name: 'Select Pick 0' }).click();
    await header.getByRole('button', { name: 'Cancel' }).click();
    await expect.poll(() => bar.count(), SOON).toBe(0);
    expect(errors).toEqual([]);
    await context.close();
  });

  it('searches another folder for mail with real attachments', async () => {
    const url = journey.server.url;
    const [sender, reader] = await Promise.all([createAccount(url), createAccount(url)]);
    await seedMail(url, sender, reader, 14, { subject: (index) => `Filler ${index}` });
    const reports = ['Report gamma', 'Report delta', 'Report inline', 'Report alpha'];
    for (const subject of reports) {
      const attachment = { filename: `${subject}.png`, content: Buffer.from('picture').toString('base64'), contentType: 'image/png', size: 7, cid: 'pic' };
      const attachments =
        subject === 'Report gamma' || subject === 'Report alpha'
          ? [{ ...attachment, contentDisposition: 'attachment' }]
          : subject === 'Report inline'
            ? [{ ...attachment, contentDisposition: 'inline' }]
            : [];
      const body = {
        from: { address: sender.address, name: sender.username },
        to: [{ address: reader.address, name: reader.username }],
        cc: [],
        bcc: [],
        subject,
        html: '<p>quarterly numbers</p>',
        attachments,
        captcha: '',
      };
      expect((await api(url, 'POST', '/messages/submit', { token: sender.accessToken, body })).status).toBe(200);
    }
    await api(url, 'POST', '/mailboxes', { token: reader.accessToken, body: { path: 'Work' } });
    const [inbox, work] = await Promise.all([mailboxByPath(url, reader, 'INBOX'), mailboxByPath(url, reader, 'Work')]);
    const toWork = (await listAll(url, reader, inbox.id)).filter((message) => ['Report gamma', 'Report delta', 'Report inline'].includes(message.subject));
    await api(url, 'PUT', '/mailboxes/messages', {
      token: reader.accessToken,
      body: { destination: work.id, batch: toWork.map((message) => ({ mailbox: inbox.id, uid: message.id })) },
    });

    const { page, requests, errors, context } = await openTouchPage(reader, `/app/mailbox/${inbox.id}`);
    await expect.poll(async () => (await rowSubjects(page)).length, SOON).toBe(15);
    const field = page.getByRole('searchbox', { name: 'Search' });
    const foldedHeight = () => page.locator('.search-mobile-inner').evaluate((element) => element.getBoundingClientRect().height);
    expect(await foldedHeight()).toBe(0);

    // scrolling down brings the search field in, scrolling up folds it away again
    await page.evaluate(() => window.scrollBy(0, 400));
    await expect.poll(foldedHeight, SOON).toBeGreaterThan(30);
    await page.evaluate(() => window.scrollTo(0, 0));
    await expect.poll(foldedHeight, SOON).toBe(0);
    await page.evaluate(() => window.scrollBy(0, 400));
    await expect.poll(foldedHeight, SOON).toBeGreaterThan(30);

    expect(await field.getAttribute('placeholder')).toBe('Search');
    await field.tap();
    await expect.poll(() => field.getAttribute('placeholder'), SOON).toBe('Start typing...');
    const filters = page.getByRole('group', { name: 'Search filters' });
    expect(await filters.getByRole('button').allInnerTexts()).toEqual(['Folders', 'Emails', 'Aliases']);
    expect(await page.getByRole('heading', { name: 'Inbox' }).count()).toBe(0);
    expect(await composeButton(page).count()).toBe(0);
    // typing alone asks nothing
    const searches = () => requests.filter((request) => request.query.includes('search='));
    await field.fill('Report');
    expect(searches()).toEqual([]);

    await filters.getByRole('button', { name: 'Folders' }).click();
    const folderSheet = page.getByRole('dialog', { name: 'Search in folder:' });
    await expect.poll(() => folderSheet.locator('.search-choice-name').allInnerTexts(), SOON).toEqual(['Inbox', 'Sent', 'Drafts', 'Trash', 'Junk', 'Work']);
    await folderSheet.getByRole('button', { name: 'Work' }).click();
    await filters.getByRole('button', { name: 'Emails' }).click();
    const emailSheet = page.getByRole('dialog', { name: 'Search email:' });
    await expect.poll(() => emailSheet.locator('.search-choice-name').allInnerTexts(), SOON).toEqual([
      'All emails',
      'Unread',
      'With attachment',
      'Starred',
      'Encrypted',
    ]);
    await emailSheet.getByRole('button', { name: 'With attachment' }).click();
    await expect.poll(() => filters.getByRole('button', { name: 'Emails: With attachment' }).count(), SOON).toBe(1);
    expect(searches()).toEqual([]);

    await page.getByRole('button', { name: 'Search', exact: true }).click();
    // the inline-only picture does not count as an attachment
    await expect.poll(() => rowSubjects(page), SOON).toEqual(['Report gamma']);
    expect(searches().map((request) => `${request.path}${request.query}`)).toEqual([`/v1/mailboxes/${work.id}/messages?search=Report`]);
    expect(await page.getByRole('button', { name: 'Search', exact: true }).count()).toBe(0);
    await saveScreenshot(page, 'mobile-list-search');

    // in results mode a new filter searches again at once
    await filters.getByRole('button', { name: 'Emails: With attachment' }).click();
    await emailSheet.getByRole('button', { name: 'All emails' }).click();
    await expect.poll(async () => (await rowSubjects(page)).sort(), SOON).toEqual(['Report delta', 'Report gamma', 'Report inline']);
    expect(searches()).toHaveLength(2);

    // Cancel puts the inbox back and the header's title row
    await page.getByRole('button', { name: 'Cancel' }).click();
    await expect.poll(async () => (await rowSubjects(page)).length, SOON).toBe(15);
    expect(await field.inputValue()).toBe('');
    await expect.poll(() => page.getByRole('heading', { name: 'Inbox' }).count(), SOON).toBe(1);
    expect(errors).toEqual([]);
    await context.close();
  });

  it('narrows every page of a filtered search, scrolled to or loaded past a page without matches', async () => {
    const url = journey.server.url;
    const [sender, reader] = await Promise.all([createAccount(url), createAccount(url)]);
    // more than the service's page of 50, so the oldest come on a second page
    const withAttachment = (index: number) => index % 4 === 0;
    await seedMail(url, sender, reader, 56, { subject: (index) => `Batch ${index}`, withAttachment });
    const inbox = await mailboxByPath(url, reader, 'INBOX');
    const listed = await listAll(url, reader, inbox.id);
    // only the oldest message is starred: the first page has no starred one
    const oldest = listed[listed.length - 1];
    const star = { batch: [{ mailbox: inbox.id, uid: oldest.id }], flagged: true };
    expect((await api(url, 'PATCH', '/mailboxes/messages', { token: reader.accessToken, body: star })).status).toBe(200);
    const withAttachments = Array.from({ length: 56 }, (_, index) => index).filter(withAttachment).map((index) => `Batch ${index}`);

    const { page, requests, errors, context } = await openTouchPage(reader, `/app/mailbox/${inbox.id}`);
    await expect.poll(async () => (await rowSubjects(page)).length, SOON).toBe(50);
    const field = page.getByRole('searchbox', { name: 'Search' });
    await page.evaluate(() => window.scrollBy(0, 400));
    await expect.poll(() => page.locator('.search-mobile-inner').evaluate((element) => element.getBoundingClientRect().height), SOON).toBeGreaterThan(30);
    await field.tap();
    await field.fill('Batch');
    const filters = page.getByRole('group', { name: 'Search filters' });
    const emailSheet = page.getByRole('dialog', { name: 'Search email:' });
    await filters.getByRole('button', { name: 'Emails' }).click();
    await emailSheet.getByRole('button', { name: 'With attachment' }).click();
    await page.getByRole('button', { name: 'Search', exact: true }).click();
    const onlyAttachments = (subjects: string[]) => subjects.length > 0 && subjects.every((subject) => withAttachments.includes(subject));
    await expect.poll(async () => onlyAttachments(await rowSubjects(page)), SOON).toBe(true);

    // scroll to the end, page by page
    const sentinel = page.getByTestId('page-sentinel');
    await expect
      .poll(async () => {
        await sentinel.scrollIntoViewIfNeeded({ timeout: 1_000 }).catch(() => undefined);
        return sentinel.count();
      }, SOON)
      .toBe(0);
    expect((await rowSubjects(page)).sort()).toEqual([...withAttachments].sort());
    // the further pages repeat the search
    expect(requests.some((request) => request.query.startsWith('?cursor=') && request.query.includes('search=Batch'))).toBe(true);

    // the starred message is on the second page only: that page loads by itself
    await filters.getByRole('button', { name: 'Emails: With attachment' }).click();
    await emailSheet.getByRole('button', { name: 'Starred' }).click();
    await expect.poll(() => rowSubjects(page), SOON).toEqual([oldest.subject]);
    expect(await sentinel.count()).toBe(0);
    expect(await page.getByText('Nothing found').count()).toBe(0);
    expect(errors).toEqual([]);
    await context.close();
  });
});

describe('the message list on a tablet', () => {
  it('gets the mobile layout too', async () => {
    const url = journey.server.url;
    const [sender, reader] = await Promise.all([createAccount(url), createAccount(url)]);
    await seedMail(url, sender, reader, 1, { subject: () => 'Tablet mail' });
    const inbox = await mailboxByPath(url, reader, 'INBOX');
    const { page, cdp, errors, context } = await openTouchPage(reader, `/app/mailbox/${inbox.id}`, TABLET);
    await expect.poll(() => rowSubjects(page), SOON).toEqual(['Tablet mail']);
    expect(await page.locator('header').getByRole('heading', { name: 'Inbox' }).count()).toBe(1);
    expect(await page.locator('.sidebar').count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Menu' }).count()).toBe(1);
    expect(await composeButton(page).count()).toBe(1);
    const tabletRow = row(page, 'Tablet mail');
    await swipe(cdp, tabletRow, -160);
    await expect.poll(() => swipeState(tabletRow), SOON).toBe('right');
    expect(errors).toEqual([]);
    await context.close();
  });
});
