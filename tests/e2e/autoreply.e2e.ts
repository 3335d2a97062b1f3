import { describe, expect, it } from 'vitest';
import type { Request } from 'playwright-core';
import type { Autoreply } from '../../client/core/records';
import { api, createAccount, type Account } from './support/account';
import { collectPageErrors, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { signedInPage } from './support/ui';
import { listAll, mailboxByPath, seedMail } from './support/mail';

const journey = useServiceAndBrowser();
const SOON = { timeout: 10_000 };

async function autoreplyOf(account: Account): Promise<Autoreply> {
  return (await api<Autoreply>(journey.server.url, 'GET', '/autoreplies', { token: account.accessToken })).data;
}

describe('automatic replies', () => {
  it('sets up a reply with a stop date, switches it on, and the sender receives it', async () => {
    const me = await createAccount(journey.server.url);
    const sender = await createAccount(journey.server.url);
    const page = await signedInPage(journey, me);
    const errors = collectPageErrors(page);
    const saves: Request[] = [];
    page.on('request', (request) => {
      if (request.method() === 'PUT' && request.url().endsWith('/v1/autoreplies')) saves.push(request);
    });

    await page.getByRole('button', { name: 'Profile menu' }).click();
    await page.getByRole('dialog', { name: 'Profile menu' }).getByRole('button', { name: 'Settings' }).click();
    const menu = page.getByRole('navigation', { name: 'Settings sections' });
    expect(await menu.getByRole('button', { name: 'Date & Time' }).count()).toBe(0);
    await expect.poll(() => menu.getByRole('button', { name: 'Autoreply Off' }).count(), SOON).toBe(1);
    await menu.getByRole('button', { name: 'Autoreply' }).click();
    await page.getByText('You don’t have an autoreply set up yet. Set it up now.').waitFor(SOON);
    await page.getByRole('button', { name: 'Set up', exact: true }).click();

    // an empty message is refused
    await page.getByRole('button', { name: 'Set up autoreply' }).click();
    await expect.poll(() => page.getByText('This field cannot be empty').count(), SOON).toBe(1);
    expect(saves).toEqual([]);

    // every address is chosen at first: the main one is the only one
    expect(await page.getByRole('button', { name: 'From (choose alias)' }).textContent()).toContain(me.address);

    // a stop day on the 15th of next month, kept until its last millisecond of local time
    await page.getByRole('button', { name: 'Stop at' }).click();
    await page.getByRole('button', { name: 'Next month' }).click();
    const stopDay = await page.evaluate(() => {
      const now = new Date();
      const day = new Date(now.getFullYear(), now.getMonth() + 1, 15);
      return { label: `15 ${day.toLocaleString('en-US', { month: 'long' })} ${day.getFullYear()}`, year: day.getFullYear(), month: day.getMonth() };
    });
    await page.getByRole('button', { name: stopDay.label }).click();
    await expect.poll(() => page.getByRole('button', { name: 'Stop at' }).textContent(), SOON).toMatch(/^15 \w{3} \d{4}$/);

    const editor = page.getByRole('textbox', { name: 'Autoreply message' });
    await editor.click();
    await page.keyboard.type('I am away until the middle of next month.');
    await page.getByPlaceholder('Type subject of the autoreply email here...').click();
    await saveScreenshot(page, 'autoreply-form');
    await page.getByRole('button', { name: 'Set up autoreply' }).click();
    await page.getByText('You have an inactive autoreply').waitFor(SOON);

    const saved = await autoreplyOf(me);
    expect(saved).toMatchObject({ enabled: false, subject: 'Autoreply' });
    expect(saved.html).toContain('I am away until the middle of next month.');
    expect(saved.addresses).toHaveLength(1);
    const end = await page.evaluate((text) => {
      const at = new Date(text);
      return [at.getFullYear(), at.getMonth(), at.getDate(), at.getHours(), at.getMinutes(), at.getSeconds(), at.getMilliseconds()];
    }, saved.end!);
    expect(end).toEqual([stopDay.year, stopDay.month, 15, 23, 59, 59, 999]);
    expect(new Date(saved.start).getTime()).toBeLessThanOrEqual(Date.now());

    // switching on sends the whole record with only `enabled` changed
    await page.getByRole('switch', { name: 'Activate autoreply' }).click();
    await page.getByText('You have an active autoreply').waitFor(SOON);
    await expect.poll(() => menu.getByRole('button', { name: 'Autoreply On' }).count(), SOON).toBe(1);
    expect(saves.at(-1)!.postDataJSON()).toEqual({ ...saved, enabled: true });
    await expect.poll(async () => (await autoreplyOf(me)).enabled, SOON).toBe(true);
    await saveScreenshot(page, 'autoreply-overview');

    await seedMail(journey.server.url, sender, me, 1, { subject: () => 'Are you there?' });
    const inbox = await mailboxByPath(journey.server.url, sender, 'INBOX');
    await expect.poll(async () => (await listAll(journey.server.url, sender, inbox.id)).map((message) => message.subject), SOON).toEqual([
      'Autoreply',
    ]);
    expect(errors).toEqual([]);
    await page.context().close();
  });
});
