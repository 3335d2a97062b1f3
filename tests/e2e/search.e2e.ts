import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { createAccount } from './support/account';
import { useServiceAndBrowser } from './support/journey';
import { mailboxByPath, openMailPage, rowSubjects, seedMail, type SentRequest } from './support/mail';
import { typeSearch } from './support/ui';

const journey = useServiceAndBrowser();

const SOON = { timeout: 8_000 };

const searches = (requests: SentRequest[]) =>
  requests.filter((request) => request.method === 'GET' && /\/messages$/.test(request.path) && request.query.includes('search='));

const suggestions = (page: Page) => page.getByRole('list', { name: 'Search suggestions' }).getByRole('listitem');

const history = (page: Page) => page.evaluate(() => JSON.parse(localStorage.getItem('velmor-history-suggestions') ?? 'null'));

describe('search', () => {
  it('searches as one types, suggests seven, shows all results and remembers what was searched', async () => {
    const url = journey.server.url;
    const [sender, reader] = await Promise.all([createAccount(url), createAccount(url)]);
    await seedMail(url, sender, reader, 8, { subject: (index) => `Tom & Jerry #${index + 1}` });
    await seedMail(url, sender, reader, 7, { subject: (index) => `Rock band ${index + 1}`, text: () => 'tickets +1' });
    await seedMail(url, sender, reader, 3, { subject: (index) => `Other ${index}` });
    const inbox = await mailboxByPath(url, reader, 'INBOX');
    const { page, requests, errors, close } = await openMailPage(journey, reader, `/app/mailbox/${inbox.id}`);
    await expect.poll(async () => (await rowSubjects(page)).length, SOON).toBe(18);

    // letter by letter within the pause: one request, for the whole text, "&" and "#" intact
    await page.getByRole('searchbox', { name: 'Search' }).click();
    await typeSearch(page, 'Tom & Jerry #');
    await expect.poll(() => suggestions(page).count(), SOON).toBe(8);
    await page.waitForTimeout(500);
    expect(searches(requests).map((request) => request.query)).toEqual(['?search=Tom%20%26%20Jerry%20%23']);
    expect(await suggestions(page).last().innerText()).toBe('Show all results');

    // seven answers: seven suggestions and no extra row
    await typeSearch(page, 'Rock band');
    await expect.poll(async () => (await suggestions(page).allInnerTexts()).every((text) => text.includes('Rock band')), SOON).toBe(true);
    expect(await suggestions(page).count()).toBe(7);
    // a "+" reaches the service too
    await typeSearch(page, 'tickets +1');
    await expect.poll(() => suggestions(page).count(), SOON).toBe(7);

    await typeSearch(page, 'Tom & Jerry');
    await expect.poll(() => suggestions(page).count(), SOON).toBe(8);
    await page.getByRole('button', { name: 'Show all results' }).click();
    await expect.poll(async () => (await rowSubjects(page)).sort(), SOON).toEqual(
      Array.from({ length: 8 }, (_, index) => `Tom & Jerry #${index + 1}`).sort(),
    );
    // in results mode typing changes the list itself
    await typeSearch(page, 'Rock band');
    await expect.poll(async () => (await rowSubjects(page)).length, SOON).toBe(7);

    // Enter keeps the text in the history; the same text again moves to the end, once
    await page.getByRole('searchbox', { name: 'Search' }).press('Enter');
    await typeSearch(page, 'Tom & Jerry');
    await page.getByRole('searchbox', { name: 'Search' }).press('Enter');
    await typeSearch(page, 'Rock band');
    await page.getByRole('searchbox', { name: 'Search' }).press('Enter');
    await expect.poll(() => history(page), SOON).toEqual(['Tom & Jerry', 'Rock band']);
    await expect.poll(async () => (await rowSubjects(page)).length, SOON).toBe(7);

    // the clear button brings the ordinary list back
    await page.getByRole('button', { name: 'Clear search' }).click();
    await expect.poll(async () => (await rowSubjects(page)).length, SOON).toBe(18);

    // the history shows in the drop-down while the box is empty; an entry searches again
    await page.getByRole('searchbox', { name: 'Search' }).focus();
    const entries = page.getByRole('list', { name: 'Search history' }).getByRole('listitem');
    await expect.poll(() => entries.allInnerTexts(), SOON).toEqual(['Rock band', 'Tom & Jerry']);
    await entries.filter({ hasText: 'Tom & Jerry' }).click();
    await expect.poll(() => page.getByRole('searchbox', { name: 'Search' }).inputValue(), SOON).toBe('Tom & Jerry');
    // still in results mode, so the list itself shows them
    await expect.poll(async () => (await rowSubjects(page)).length, SOON).toBe(8);

    // a suggestion opens the reader and ends the search (a fresh page starts outside results mode)
    await page.reload();
    await expect.poll(async () => (await rowSubjects(page)).length, SOON).toBe(18);
    await page.getByRole('searchbox', { name: 'Search' }).click();
    await typeSearch(page, 'Tom & Jerry');
    await expect.poll(() => suggestions(page).count(), SOON).toBe(8);
    await suggestions(page).first().click();
    await expect.poll(() => new URL(page.url()).pathname, SOON).toMatch(new RegExp(`^/mailbox/${inbox.id}/message/\\d+$`));
    expect(await page.getByRole('searchbox', { name: 'Search' }).inputValue()).toBe('');
    expect(errors).toEqual([]);
    await close();
  });

  it('shows the search empty state, and "New search" puts the focus back in the box', async () => {
    const url = journey.server.url;
    const [sender, reader] = await Promise.all([createAccount(url), createAccount(url)]);
    await seedMail(url, sender, reader, 2, { subject: (index) => `Plain ${index}` });
    const inbox = await mailboxByPath(url, reader, 'INBOX');
    const { page, close } = await openMailPage(journey, reader, `/app/mailbox/${inbox.id}`);
    await expect.poll(async () => (await rowSubjects(page)).length, SOON).toBe(2);
    await page.getByRole('searchbox', { name: 'Search' }).click();
    await typeSearch(page, 'nothing like this');
    await page.getByRole('searchbox', { name: 'Search' }).press('Enter');
    await expect.poll(() => page.getByText('Nothing found').count(), SOON).toBe(1);
    await page.getByRole('button', { name: 'New search' }).click();
    await expect.poll(async () => (await rowSubjects(page)).length, SOON).toBe(2);
    expect(await page.evaluate(() => document.activeElement?.id)).toBe('input-search-messages');
    await close();
  });
});
