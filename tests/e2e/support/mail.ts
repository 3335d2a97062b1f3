// Mail for journeys: seeded over HTTP through the submit endpoint, read back through the API, and a
// signed-in page that records the API requests it makes.
import { expect } from 'vitest';
import type { Page, Request } from 'playwright-core';
import { api, storeSession, type Account } from './account';
import type { Journey } from './journey';

export interface ApiMailbox {
  id: string;
  path: string;
  total: number;
  unseen: number;
}

export interface ApiMessage {
  id: number;
  mailbox: string;
  thread: string;
  subject: string;
  seen: boolean;
  flagged: boolean;
}

export interface SeedOptions {
  subject: (index: number) => string;
  /** Messages whose index passes get a small text attachment. */
  withAttachment?: (index: number) => boolean;
  text?: (index: number) => string;
}

const participant = (account: Account) => ({ address: account.address, name: account.username });

/** Sends `count` messages from one account to another, a few at a time, oldest first. */
export async function seedMail(baseUrl: string, from: Account, to: Account, count: number, options: SeedOptions): Promise<void> {
  const send = async (index: number) => {
    const body = {
      from: participant(from),
      to: [participant(to)],
      cc: [],
      bcc: [],
      subject: options.subject(index),
      html: `<p>${options.text?.(index) ?? `Body ${index}`}</p>`,
      attachments: options.withAttachment?.(index)
        ? [{ filename: `notes-${index}.txt`, content: Buffer.from(`file ${index}`).toString('base64'), contentType: 'text/plain', contentDisposition: 'attachment', size: 6 }]
        : [],
      captcha: '',
    };
    const { status } = await api(baseUrl, 'POST', '/messages/submit', { token: from.accessToken, body });
    if (status !== 200) throw new Error(`submit ${index} failed with ${status}`);
  };
  // A few messages go one by one, so that the list (newest first) is the index order reversed; many go
  // in small batches, whose order within a batch is the service's.
  const batch = count > 20 ? 4 : 1;
  for (let start = 0; start < count; start += batch) {
    await Promise.all(Array.from({ length: Math.min(batch, count - start) }, (_, offset) => send(start + offset)));
  }
}

export async function listMailboxes(baseUrl: string, account: Account): Promise<ApiMailbox[]> {
  const { data } = await api<{ results: ApiMailbox[] }>(baseUrl, 'GET', '/mailboxes', { token: account.accessToken });
  return data.results;
}

export async function mailboxByPath(baseUrl: string, account: Account, path: string): Promise<ApiMailbox> {
  const found = (await listMailboxes(baseUrl, account)).find((mailbox) => mailbox.path === path);
  if (!found) throw new Error(`no mailbox ${path}`);
  return found;
}

/** Every message of a mailbox, all pages. */
export async function listAll(baseUrl: string, account: Account, mailbox: string, search = ''): Promise<ApiMessage[]> {
  const messages: ApiMessage[] = [];
  let cursor: string | undefined;
  do {
    const query = [cursor ? `cursor=${cursor}` : '', search ? `search=${encodeURIComponent(search)}` : ''].filter(Boolean).join('&');
    const { data } = await api<{ results: ApiMessage[]; nextCursor?: string }>(
      baseUrl,
      'GET',
      `/mailboxes/${mailbox}/messages${query ? `?${query}` : ''}`,
      { token: account.accessToken },
    );
    messages.push(...data.results);
    cursor = data.nextCursor;
  } while (cursor);
  return messages;
}

export interface SentRequest {
  method: string;
  path: string;
  query: string;
  body: unknown;
}

export interface MailPage {
  page: Page;
  /** The API requests the page has sent, in order. */
  requests: SentRequest[];
  errors: string[];
  close(): Promise<void>;
}

function recorded(request: Request): SentRequest | null {
  const url = new URL(request.url());
  if (!url.pathname.startsWith('/v1/')) return null;
  const text = request.postData();
  let body: unknown = null;
  if (text) {
    try {
      body = JSON.parse(text);
    } catch {
      body = text;
    }
  }
  return { method: request.method(), path: url.pathname, query: url.search, body };
}

export async function openMailPage(journey: Journey, account: Account, path: string): Promise<MailPage> {
  const context = await journey.browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await storeSession(page, journey.server.url, account);
  const requests: SentRequest[] = [];
  const errors: string[] = [];
  page.on('request', (request) => {
    const entry = recorded(request);
    if (entry) requests.push(entry);
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${journey.server.url}${path}`);
  return { page, requests, errors, close: () => context.close() };
}

/** The subjects of the rows shown, top to bottom. */
export function rowSubjects(page: Page): Promise<string[]> {
  return page.locator('ul[aria-label="Messages"] .message-subject').allInnerTexts();
}

/** The (mailbox/id) keys of the rows shown. */
export function rowKeys(page: Page): Promise<string[]> {
  return page.locator('ul[aria-label="Messages"] > li[data-message]').evaluateAll((rows) => rows.map((row) => row.getAttribute('data-message') ?? ''));
}

/** The text of the message bodies rendered in their shadow roots. */
export function bodyTexts(page: Page): Promise<string[]> {
  return page.evaluate(() =>
    Array.from(document.querySelectorAll('[data-testid="message-body"]')).map((host) => {
      const copy = document.createElement('div');
      copy.innerHTML = host.shadowRoot?.innerHTML ?? '';
      for (const style of Array.from(copy.querySelectorAll('style'))) style.remove();
      return copy.textContent ?? '';
    }),
  );
}

/** A message as the API gives it whole. */
export interface FullMessage {
  id: number;
  mailbox: string;
  subject: string;
  thread: string;
  html?: string | string[];
  encrypted?: boolean;
  encryptionType?: string | null;
  expiredAt?: string | null;
  from: { address: string; name?: string };
  to?: { address: string; name?: string }[];
  cc?: { address: string }[];
  attachments?: { id: string; filename: string; disposition: string; contentType: string; size: number }[];
}

export const htmlOf = (message: FullMessage) => (Array.isArray(message.html) ? message.html.join('') : (message.html ?? ''));

/** The message with this subject in the account's mailbox at `path`, read whole, if it is there. */
export async function findIn(baseUrl: string, account: Account, path: string, subject: string): Promise<FullMessage | undefined> {
  const box = await mailboxByPath(baseUrl, account, path);
  const listed = (await listAll(baseUrl, account, box.id)).find((message) => message.subject === subject);
  if (!listed) return undefined;
  return (await api<FullMessage>(baseUrl, 'GET', `/mailboxes/${box.id}/messages/${listed.id}`, { token: account.accessToken })).data;
}

/** Waits for the message to be there (a send, a key derivation or an archive may take a while) and gives it. */
export async function arrived(baseUrl: string, account: Account, path: string, subject: string): Promise<FullMessage> {
  await expect.poll(() => findIn(baseUrl, account, path, subject), { timeout: 30_000 }).toBeTruthy();
  return (await findIn(baseUrl, account, path, subject)) as FullMessage;
}
