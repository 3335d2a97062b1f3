// Protected mail for journeys: composing with a protection, seeding password messages, and the link
// tokens the service queued for outside recipients.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { expect } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { encryptAES256P } from '../../../client/crypto/passwordMessage';
import { api, type Account } from './account';
import type { Journey } from './journey';
import { mailboxByPath, openMailPage } from './mail';

export const SOON = { timeout: 10_000 };
// Key derivation, an archive or a request round; the machine may be busy.
export const SENT = { timeout: 30_000 };

/** A new composer on the account's inbox, addressed and filled in (the body only when given). */
export async function composeTo(journey: Journey, account: Account, recipients: string[], subject: string, body: string) {
  const inbox = await mailboxByPath(journey.server.url, account, 'INBOX');
  const mail = await openMailPage(journey, account, `/app/mailbox/${inbox.id}`);
  const { page } = mail;
  await page.locator('.sidebar-compose').click(SOON);
  await editorReady(page);
  const form = page.locator('form[aria-label="Composer"]');
  for (const address of recipients) {
    const input = form.locator('[data-field="to"] input');
    await input.fill(address);
    await input.press('Enter');
  }
  await form.getByLabel('Subject').fill(subject);
  if (body) {
    await form.locator('.jodit-wysiwyg').click();
    await form.locator('.jodit-wysiwyg').pressSequentially(body);
  }
  return { mail, page, form };
}

/** The editor takes focus once it is ready. */
export async function editorReady(page: Page) {
  await expect
    .poll(() => page.evaluate(() => document.activeElement?.classList.contains('jodit-wysiwyg') ?? false), SENT)
    .toBe(true);
}

/** The protection chooser's trigger. */
export const protectionTrigger = (form: Locator) => form.locator('.composer-encryption');

export async function chooseProtection(page: Page, form: Locator, title: string) {
  await protectionTrigger(form).click();
  await page.getByRole('dialog', { name: 'Encryption options' }).getByRole('button', { name: title }).click();
}

/** The link token the service queued for an outside recipient (newest first when there are several). */
export function linkTokensFor(journey: Journey, recipient: string): string[] {
  const database = path.join(journey.server.dataDir, 'velmor.sqlite3');
  const output = execFileSync('sqlite3', [
    '-readonly',
    '-json',
    '-cmd',
    '.timeout 5000',
    database,
    'SELECT recipient, link_token AS token FROM outbound ORDER BY id DESC;',
  ]).toString();
  const rows = (output.trim() ? JSON.parse(output) : []) as { recipient: string; token: string | null }[];
  return rows.filter((row) => row.recipient === recipient && row.token).map((row) => row.token as string);
}

/** A password-protected message sent through the API, with its content encrypted as the client does. */
export async function seedPasswordMessage(
  baseUrl: string,
  from: Account,
  to: string[],
  { subject, html, password, hint, expiredAt }: { subject: string; html: string; password: string; hint: string; expiredAt: string },
) {
  const party = (address: string) => ({ address, name: address });
  const content = {
    captcha: '',
    from: { address: from.address, name: from.username },
    to: to.map(party),
    cc: [],
    bcc: [],
    expiredAt,
    hint,
    html: [html],
    date: new Date().toISOString(),
    subject,
    attachments: [],
  };
  const text = await encryptAES256P(JSON.stringify(content), password);
  const { status, data } = await api(baseUrl, 'POST', '/messages/password-encrypted/submit', {
    token: from.accessToken,
    body: { ...content, text },
  });
  expect(status, JSON.stringify(data)).toBe(200);
}
