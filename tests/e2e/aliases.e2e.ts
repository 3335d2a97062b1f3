import { describe, expect, it } from 'vitest';
import type { Request } from 'playwright-core';
import { getAliasDerivePath } from '../../client/crypto/phrase';
import { decryptSeedPhrase } from '../../client/crypto/phraseKey';
import { generateWallet } from '../../client/crypto/wallet';
import { api, createAccount, storeSession, type Account } from './support/account';
import { collectPageErrors, saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';
import { openSettings, signedInPage } from './support/ui';

const journey = useServiceAndBrowser();
const SOON = { timeout: 10_000 };

interface ApiAddress {
  id: string;
  address: string;
  name: string;
  note: string | null;
  active: boolean;
  main: boolean;
}

async function addressesOf(account: Account): Promise<ApiAddress[]> {
  return (await api<{ results: ApiAddress[] }>(journey.server.url, 'GET', '/addresses', { token: account.accessToken })).data.results;
}

describe('aliases', () => {
  it('creates an alias after the password step, with its key at the clock index, then edits and switches it off', async () => {
    const account = await createAccount(journey.server.url);
    const page = await signedInPage(journey, account);
    const errors = collectPageErrors(page);
    const creations: Request[] = [];
    page.on('request', (request) => {
      if (request.method() === 'POST' && request.url().endsWith('/v1/addresses')) creations.push(request);
    });

    await openSettings(page, 'Addresses & Aliases');
    await page.getByText('You don’t have any alias yet. Create first one.').waitFor(SOON);
    await page.getByRole('button', { name: 'Create alias' }).click();
    expect(await page.getByRole('dialog', { name: 'Settings' }).count()).toBe(0);

    const verify = page.getByRole('dialog', { name: 'Verify with password' });
    await verify.getByText('To create an alias, you need to verify your main account by entering the password you use to sign in').waitFor(SOON);
    await verify.getByLabel('Account password').fill('not-the-password');
    await verify.getByRole('button', { name: 'Verify' }).click();
    await expect.poll(() => verify.getByText('Wrong account password').count(), SOON).toBe(1);
    await verify.getByLabel('Account password').fill(account.password);
    await verify.getByRole('button', { name: 'Verify' }).click();

    const create = page.getByRole('dialog', { name: 'Create alias' });
    await expect.poll(() => create.getByText('0/10 used').count(), SOON).toBe(1);
    const username = create.getByLabel('Username');
    // every keystroke is lower-cased; a rule is shown as the field changes
    await username.pressSequentially('Work..');
    await expect.poll(() => create.getByText('Username cannot contain consecutive periods').count(), SOON).toBe(1);
    expect(await username.inputValue()).toBe('work..');
    const wanted = `w${account.username.slice(1, 10)}.box`;
    await username.fill(wanted.toUpperCase());
    await create.getByLabel('Name (publicly visible)').fill('Work box');
    await saveScreenshot(page, 'aliases-create');
    const before = getAliasDerivePath();
    await create.getByRole('button', { name: 'Create' }).click();
    await expect.poll(() => page.getByText('New alias has been created').count(), SOON).toBe(1);
    const after = getAliasDerivePath();
    expect(await create.count()).toBe(0);
    expect(creations).toHaveLength(1);

    const sent = creations[0].postDataJSON() as { name: string; username: string; publicKey: string; derivePath: number; captcha: string };
    expect(sent).toMatchObject({ name: 'Work box', username: wanted, captcha: '' });
    expect(sent.derivePath).toBeGreaterThanOrEqual(before);
    expect(sent.derivePath).toBeLessThanOrEqual(after);
    const phrase = await decryptSeedPhrase(account.encryptedSeedPhrase, account.password);
    const expectedKey = (await generateWallet(phrase, sent.derivePath)).publicKey;
    const alias = (await addressesOf(account)).find((address) => !address.main)!;
    expect(alias).toMatchObject({ address: `${wanted}@velmor.test`, name: 'Work box', active: true });
    const published = await api<{ publicKey: string }>(journey.server.url, 'GET', `/addresses/public-key?address=${encodeURIComponent(alias.address)}`, {
      token: account.accessToken,
    });
    // The service keeps the alias key to itself and answers the account's main key for every address.
    expect(sent.publicKey).toBe(expectedKey);
    expect(expectedKey).not.toBe((await generateWallet(phrase)).publicKey);
    expect(published.data.publicKey).toBe((await generateWallet(phrase)).publicKey);

    // secure mode holds on: a second creation starts at the alias step, the name check sees the taken name
    await openSettings(page, 'Addresses & Aliases');
    await page.getByRole('list', { name: 'Aliases' }).getByText('Work box').waitFor(SOON);
    await page.getByRole('button', { name: 'Create alias' }).click();
    await expect.poll(() => create.getByText('1/10 used').count(), SOON).toBe(1);
    await create.getByLabel('Username').fill(wanted);
    await create.getByLabel('Name (publicly visible)').click();
    await expect.poll(() => create.getByText('This username is already taken').count(), SOON).toBe(1);
    await create.getByRole('button', { name: 'Cancel' }).click();
    expect(await create.count()).toBe(0);

    // rename with a note, then switch off
    await openSettings(page, 'Addresses & Aliases');
    await page.getByRole('list', { name: 'Aliases' }).getByRole('button', { name: /Work box/ }).click();
    await page.getByRole('heading', { name: 'Manage alias' }).waitFor(SOON);
    expect(await page.getByLabel('Alias email address').inputValue()).toBe(wanted);
    await page.getByLabel('Username (publicly visible)').fill('Shop box');
    await page.getByLabel('Description').fill('for the web shops');
    await page.getByRole('button', { name: 'Done' }).click();
    await expect.poll(() => page.getByText('Alias has been updated').count(), SOON).toBe(1);
    await expect.poll(async () => (await addressesOf(account)).find((address) => address.id === alias.id), SOON).toMatchObject({
      name: 'Shop box',
      note: 'for the web shops',
      active: true,
    });

    await page.getByRole('list', { name: 'Aliases' }).getByRole('button', { name: /Shop box/ }).click();
    await page.getByRole('switch', { name: 'Status' }).click();
    await page.getByText('(emails aren’t delivered)').waitFor(SOON);
    await saveScreenshot(page, 'aliases-edit');
    await page.getByRole('button', { name: 'Done' }).click();
    await expect.poll(async () => (await addressesOf(account)).find((address) => address.id === alias.id)?.active, SOON).toBe(false);
    await page.getByRole('list', { name: 'Aliases' }).getByRole('button', { name: /Shop box/ }).waitFor(SOON);
    expect(await page.getByRole('list', { name: 'Aliases' }).getByRole('button', { name: /Shop box/ }).getAttribute('class')).toContain('alias-row-inactive');
    expect(errors.filter((error) => !/status of 409/.test(error))).toEqual([]);
    await page.context().close();
  });

  it('with every free slot used, "Create" only says so', async () => {
    const account = await createAccount(journey.server.url);
    const phrase = await decryptSeedPhrase(account.encryptedSeedPhrase, account.password);
    for (let index = 1; index <= 10; index += 1) {
      const { status } = await api(journey.server.url, 'POST', '/addresses', {
        token: account.accessToken,
        body: {
          name: `Alias ${index}`,
          username: `a${index}${account.username.slice(1, 9)}`,
          publicKey: (await generateWallet(phrase, index)).publicKey,
          derivePath: index,
          captcha: '',
        },
      });
      expect(status).toBe(200);
    }
    const page = await signedInPage(journey, account);
    const creations: Request[] = [];
    page.on('request', (request) => {
      if (request.method() === 'POST' && request.url().endsWith('/v1/addresses')) creations.push(request);
    });
    await openSettings(page, 'Addresses & Aliases');
    await page.getByRole('list', { name: 'Aliases' }).getByText('Alias 10').waitFor(SOON);
    await page.getByRole('button', { name: 'Create alias' }).click();
    const verify = page.getByRole('dialog', { name: 'Verify with password' });
    await verify.getByLabel('Account password').fill(account.password);
    await verify.getByRole('button', { name: 'Verify' }).click();

    const create = page.getByRole('dialog', { name: 'Create alias' });
    await expect.poll(() => create.getByText('10/10 used').count(), SOON).toBe(1);
    await create.getByLabel('Username').fill(`spare${account.username.slice(1, 9)}`);
    await create.getByLabel('Name (publicly visible)').fill('Spare');
    await create.getByRole('button', { name: 'Create' }).click();
    await expect.poll(() => create.getByText('You’ve run out of free aliases').count(), SOON).toBe(1);
    await page.waitForTimeout(300);
    expect(creations).toEqual([]);
    await saveScreenshot(page, 'aliases-out-of-slots');
    await page.context().close();
  });
});

describe('aliases in the sidebar', () => {
  async function createAlias(account: Account, index: number, username: string): Promise<ApiAddress> {
    const phrase = await decryptSeedPhrase(account.encryptedSeedPhrase, account.password);
    const { status, data } = await api<ApiAddress>(journey.server.url, 'POST', '/addresses', {
      token: account.accessToken,
      body: { name: username, username, publicKey: (await generateWallet(phrase, index)).publicKey, derivePath: index, captcha: '' },
    });
    expect(status).toBe(200);
    return data;
  }

  async function hiddenOf(account: Account): Promise<string[]> {
    return (await api<{ hiddenAliases: string[] }>(journey.server.url, 'GET', '/users/profile', { token: account.accessToken })).data
      .hiddenAliases;
  }

  it('filter the list, hide and show again, and take over an older hidden list from local storage', async () => {
    const [ann, bob] = [await createAccount(journey.server.url), await createAccount(journey.server.url)];
    const tag = bob.username.slice(1, 9);
    const work = await createAlias(bob, 1, `work${tag}`);
    const shop = await createAlias(bob, 2, `shop${tag}`);
    const party = (address: string) => ({ address, name: address });
    for (const [to, subject] of [
      [work.address, 'For work'],
      [bob.address, 'For the main address'],
    ]) {
      const { status } = await api(journey.server.url, 'POST', '/messages/submit', {
        token: ann.accessToken,
        body: { from: party(ann.address), to: [party(to)], subject, html: '<p>x</p>', attachments: [], captcha: '' },
      });
      expect(status).toBe(200);
    }

    const page = await (await journey.browser.newContext()).newPage();
    const errors = collectPageErrors(page);
    await storeSession(page, journey.server.url, bob);
    // an older client kept the hidden list here
    await page.evaluate((id) => localStorage.setItem('velmor-hidden-aliases', JSON.stringify([id])), shop.id);
    await page.goto(`${journey.server.url}/app/mailbox/inbox`);
    const sidebar = page.getByRole('region', { name: 'Aliases' });
    await expect.poll(() => hiddenOf(bob), SOON).toEqual([shop.id]);
    expect(await page.evaluate(() => localStorage.getItem('velmor-hidden-aliases'))).toBeNull();
    await expect.poll(() => sidebar.getByRole('button', { name: `work${tag}`, exact: true }).count(), SOON).toBe(1);
    expect(await sidebar.getByRole('button', { name: `shop${tag}`, exact: true }).count()).toBe(0);

    const subjects = () => page.locator('ul[aria-label="Messages"] .message-subject').allInnerTexts();
    await expect.poll(subjects, SOON).toHaveLength(2);
    await sidebar.getByRole('button', { name: `work${tag}`, exact: true }).click();
    await expect.poll(subjects, SOON).toEqual(['For work']);
    expect(await sidebar.getByText('Alias is active', { exact: true }).count()).toBe(1);
    await sidebar.getByRole('button', { name: `work${tag}`, exact: true }).click();
    await expect.poll(subjects, SOON).toHaveLength(2);

    // show the hidden one, then hide the other; both are kept by the service
    await sidebar.getByRole('button', { name: 'Manage aliases' }).click();
    const menu = page.getByRole('dialog', { name: 'Show aliases' });
    await menu.getByLabel(`shop${tag}`).check();
    await expect.poll(() => hiddenOf(bob), SOON).toEqual([]);
    await menu.getByLabel(`work${tag}`).uncheck();
    await expect.poll(() => hiddenOf(bob), SOON).toEqual([work.id]);
    await page.reload();
    await expect.poll(() => sidebar.getByRole('button', { name: `shop${tag}`, exact: true }).count(), SOON).toBe(1);
    expect(await sidebar.getByRole('button', { name: `work${tag}`, exact: true }).count()).toBe(0);
    await saveScreenshot(page, 'sidebar-aliases');
    expect(errors).toEqual([]);
    await page.context().close();
  });
});
