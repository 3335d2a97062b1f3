// A server of its own: exhausting the sign-in limit would stop every other journey's sign-in.
import { describe, expect, it } from 'vitest';
import { api } from './support/account';
import { saveScreenshot } from './support/browser';
import { useServiceAndBrowser } from './support/journey';

const journey = useServiceAndBrowser();

describe('a rate-limited answer', () => {
  it('shows "Too many requests. Try again later" and leaves the page as it was', async () => {
    // Spend this client's sign-in attempts; the page shares its loopback address.
    let status = 0;
    for (let attempt = 0; attempt < 100 && status !== 429; attempt++) {
      ({ status } = await api(journey.server.url, 'POST', '/auth/sign-in', { body: { username: 'nobody', password: 'x' } }));
    }
    expect(status).toBe(429);

    const page = await journey.browser.newPage();
    await page.goto(`${journey.server.url}/app/auth/sign-in`);
    await page.getByLabel('Email address').fill('nobody');
    await page.getByRole('button', { name: 'Submit' }).click();
    await page.getByLabel('Your password').fill('wrong');
    await page.getByRole('button', { name: 'Sign In', exact: true }).click();
    await expect.poll(() => page.getByText('Too many requests. Try again later').count(), { timeout: 5_000 }).toBe(1);
    await saveScreenshot(page, 'rate-limit-toast');
    expect(new URL(page.url()).pathname).toBe('/auth/sign-in');
    expect(await page.evaluate(() => localStorage.getItem('velmor-token'))).toBeNull();
    await page.close();
  });
});
