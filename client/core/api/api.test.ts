// @vitest-environment node
// The base functions and the message transform against a real HTTP server on loopback.
import { createServer, type IncomingMessage, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Message } from '../records';

interface Seen {
  method: string;
  url: string;
  authorization: string | undefined;
  body: string;
}

type Reply = { status: number; body?: string | Buffer; type?: string };
let routes: Record<string, Reply> = {};
let seen: Seen[] = [];
let server: Server;
let base = '';

function readBody(request: IncomingMessage): Promise<string> {
  return new Promise((resolve) => {
    let body = '';
    request.on('data', (chunk) => (body += chunk));
    request.on('end', () => resolve(body));
  });
}

beforeAll(async () => {
  server = createServer(async (request, response) => {
    seen.push({
      method: request.method!,
      url: request.url!,
      authorization: request.headers.authorization,
      body: await readBody(request),
    });
    const reply = routes[`${request.method} ${request.url}`] ?? { status: 404, body: '{"error":"Not found"}' };
    response.writeHead(reply.status, { 'Content-Type': reply.type ?? 'application/json' });
    response.end(reply.body ?? '');
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  vi.stubEnv('VITE_SERVER_BASE_URL', base);
});

afterAll(() => {
  vi.unstubAllEnvs();
  server.close();
});

beforeEach(() => {
  routes = {};
  seen = [];
});

async function freshStore() {
  vi.resetModules();
  const { createAppStore } = await import('../store/store');
  const { userSlice } = await import('../store/userSlice');
  const { userApi } = await import('./userApi');
  const { messageApi } = await import('./messageApi');
  const { voiceApi } = await import('./voiceApi');
  const { toast: moduleToast } = await import('react-toastify');
  return { store: createAppStore(), userSlice, userApi, messageApi, voiceApi, toast: moduleToast };
}

describe('the main base function', () => {
  it('sends the bearer token, the word null before sign-in', async () => {
    const { store, userSlice, userApi } = await freshStore();
    routes['GET /v1/users/profile'] = { status: 200, body: '{"name":"A","timezone":""}' };
    await store.dispatch(userApi.endpoints.getProfile.initiate());
    store.dispatch(userSlice.actions.setToken('tok-1'));
    await store.dispatch(userApi.endpoints.getProfile.initiate(undefined, { forceRefetch: true }));
    expect(seen.map((request) => request.authorization)).toEqual(['Bearer null', 'Bearer tok-1']);
    // an empty time zone is replaced by the browser's
    expect(store.getState().user.data?.timezone).toBe(Intl.DateTimeFormat().resolvedOptions().timeZone);
  });

  it('signs out on 401 and still hands the error to the caller', async () => {
    const { store, userSlice, userApi } = await freshStore();
    store.dispatch(userSlice.actions.setToken('revoked'));
    store.dispatch(userSlice.actions.setPassword('pw'));
    routes['PUT /v1/users/devices'] = { status: 401, body: '{"error":"Unauthorized"}' };
    const result = await store.dispatch(
      userApi.endpoints.putDevice.initiate({ deviceId: 'd', token: 't', platform: 'web', notifications: { enabled: true } }),
    );
    expect(result.error).toMatchObject({ status: 401, data: { error: 'Unauthorized' } });
    expect(store.getState().user).toMatchObject({ token: null, password: null });
  });

  it('shows the rate-limit toast on 429 and keeps the session', async () => {
    const { store, userSlice, userApi, toast: moduleToast } = await freshStore();
    const shown = vi.spyOn(moduleToast, 'error');
    store.dispatch(userSlice.actions.setToken('tok'));
    routes['POST /v1/auth/sign-in'] = { status: 429, body: '{"error":"Too many requests"}' };
    const result = await store.dispatch(userApi.endpoints.login.initiate({ username: 'Alice', password: 'd' }));
    expect(result.error).toMatchObject({ status: 429 });
    expect(shown).toHaveBeenCalledWith('Too many requests. Try again later');
    expect(store.getState().user.token).toBe('tok');
    expect(JSON.parse(seen[0].body)).toEqual({ username: 'alice', password: 'd' });
  });

  it('reports unreadable and missing answers without touching the state', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { store, userSlice, userApi } = await freshStore();
    store.dispatch(userSlice.actions.setToken('tok'));
    routes['GET /v1/users/profile'] = { status: 200, body: '<html>proxy error</html>', type: 'text/html' };
    const parsed = await store.dispatch(userApi.endpoints.getProfile.initiate());
    expect(parsed.error).toMatchObject({ status: 'PARSING_ERROR' });
    expect(store.getState().user).toMatchObject({ token: 'tok', data: null, isValidating: true });

    routes['POST /v1/auth/sign-up/check'] = { status: 200 };
    const empty = await store.dispatch(userApi.endpoints.checkUsernameAvailabity.initiate({ username: 'Bob' }));
    expect(empty).toEqual({ data: null });
  });

  it('reports FETCH_ERROR when nothing answers', async () => {
    vi.stubEnv('VITE_SERVER_BASE_URL', 'http://127.0.0.1:1');
    try {
      const { store, userApi } = await freshStore();
      const result = await store.dispatch(userApi.endpoints.login.initiate({ username: 'a', password: 'b' }));
      expect(result.error).toMatchObject({ status: 'FETCH_ERROR' });
    } finally {
      vi.stubEnv('VITE_SERVER_BASE_URL', base);
    }
  });
});

describe('the speech-to-text base function', () => {
  it('sends no Authorization header, and its 401 signs out too', async () => {
    const { store, userSlice, voiceApi } = await freshStore();
    store.dispatch(userSlice.actions.setToken('tok'));
    routes['POST /aimlapi/v1/stt/create'] = { status: 401, body: '{}' };
    const result = await store.dispatch(voiceApi.endpoints.sendVoice.initiate({ audio: 'x' }));
    expect(seen[0]).toMatchObject({ authorization: undefined, body: '{"audio":"x"}' });
    expect(result.error).toMatchObject({ status: 401 });
    expect(store.getState().user.token).toBeNull();
  });
});

describe('getMessage', () => {
  const message = {
    id: 7,
    mailbox: 'mb1',
    thread: 't',
    subject: 'Files',
    html: '<p>x</p>',
    to: null,
    attachments: [
      { id: 'a1', filename: 'a.txt', contentType: 'text/plain', size: 3, disposition: 'attachment' },
      { id: 'a2', filename: 'b.bin', contentType: 'application/octet-stream', size: 4, disposition: 'inline', cid: null },
    ],
  };

  it('fetches every attachment and stores it as Base64', async () => {
    const { store, messageApi } = await freshStore();
    routes['GET /v1/mailboxes/mb1/messages/7'] = { status: 200, body: JSON.stringify(message) };
    routes['GET /v1/mailboxes/mb1/messages/7/attachments/a1'] = { status: 200, body: 'abc', type: 'text/plain' };
    routes['GET /v1/mailboxes/mb1/messages/7/attachments/a2'] = { status: 200, body: Buffer.from([0, 255, 1, 2]), type: 'application/octet-stream' };
    const { data } = await store.dispatch(messageApi.endpoints.getMessage.initiate({ mailbox: 'mb1', id: 7 }));
    expect(seen).toHaveLength(3);
    expect(data?.attachments?.map((attachment) => attachment.content)).toEqual(['YWJj', 'AP8BAg==']);
    expect(data).toMatchObject({ html: '<p>x</p>', to: null });
  });

  it('fails as a whole when one attachment fails', async () => {
    const { store, messageApi } = await freshStore();
    routes['GET /v1/mailboxes/mb1/messages/7'] = { status: 200, body: JSON.stringify(message) };
    routes['GET /v1/mailboxes/mb1/messages/7/attachments/a1'] = { status: 200, body: 'abc', type: 'text/plain' };
    const result = await store.dispatch(messageApi.endpoints.getMessage.initiate({ mailbox: 'mb1', id: 7 }));
    expect(result.error).toMatchObject({ status: 404 });
  });

  it.each([
    ['a2a', { html: ['ENCRYPTED'] }],
    ['password', { html: '' }],
    [null, { html: '' }],
  ])('with encryptionType %j shows %j as the body', async (encryptionType, expected) => {
    const { store, messageApi } = await freshStore();
    const body = { id: 8, mailbox: 'mb1', thread: 't', subject: 's', html: '', text: 'ENCRYPTED', encryptionType };
    routes['GET /v1/mailboxes/mb1/messages/8'] = { status: 200, body: JSON.stringify(body) };
    const { data } = await store.dispatch(messageApi.endpoints.getMessage.initiate({ mailbox: 'mb1', id: 8 }));
    expect(data).toMatchObject(expected);
    expect(data?.attachments).toBeUndefined();
  });
});

describe('getMailboxes', () => {
  const list = (unseen: number | null) =>
    JSON.stringify({
      results: [
        { id: 'in', path: 'INBOX', name: 'INBOX', total: 3, unseen },
        { id: 'f1', path: 'Receipts', name: 'Receipts', total: 1, unseen: 0 },
      ],
    });

  it.each([
    ['more unseen mail', 2, 3, true],
    ['the same count', 2, 2, false],
    ['fewer unseen', 2, 1, false],
    ['a count sent as null', 2, null, false],
  ])('refetches the open list on %s', async (_name, before, after, refetched) => {
    const { store } = await freshStore();
    const { mailboxApi } = await import('./mailboxApi');
    routes['GET /v1/mailboxes'] = { status: 200, body: list(before) };
    routes['GET /v1/mailboxes/in/messages'] = { status: 200, body: '{"total":0,"results":[]}' };
    await store.dispatch(mailboxApi.endpoints.getMailboxes.initiate({ mailbox: 'in' }));
    expect(store.getState().mailbox.data.map((mailbox) => [mailbox.path, mailbox.name])).toEqual([
      ['inbox', 'Inbox'],
      ['Receipts', 'Receipts'],
    ]);
    routes['GET /v1/mailboxes'] = { status: 200, body: list(after) };
    seen = [];
    await store.dispatch(mailboxApi.endpoints.getMailboxes.initiate({ mailbox: 'in' }, { forceRefetch: true }));
    await vi.waitFor(() => expect(store.getState().mailbox.data[0].unseen).toBe(after));
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(seen.some((request) => request.url === '/v1/mailboxes/in/messages')).toBe(refetched);
    // the quiet refetch shows no skeleton
    expect(store.getState().message.isValidating).toBe(false);
  });
});

describe('message cache functions', () => {
  it('change cached messages and threads locally, and refetch by tag', async () => {
    const { store, messageApi } = await freshStore();
    const { updateMessage, updateThreads, refetchMessage } = await import('./messageCache');
    const message: Message = {
      id: 3,
      mailbox: 'mb1',
      thread: 'th',
      from: { address: 'a@velmor.test' },
      subject: 'Hello',
      date: '2026-01-01T00:00:00Z',
      idate: '2026-01-01T00:00:00Z',
      seen: false,
      flagged: false,
      html: 'x',
      attachments: [],
    };
    routes['GET /v1/mailboxes/mb1/messages/3'] = { status: 200, body: JSON.stringify(message) };
    routes['GET /v1/threads/th'] = { status: 200, body: JSON.stringify({ results: [message, { ...message, id: 4 }] }) };
    // the route gives the id as text; the list gives it as a number
    const opened = store.dispatch(messageApi.endpoints.getMessage.initiate({ mailbox: 'mb1', id: '3' }));
    const thread = store.dispatch(messageApi.endpoints.getThreads.initiate({ threadId: 'th', messageId: 3 }));
    await Promise.all([opened, thread]);

    store.dispatch(updateMessage({ id: 3, mailbox: 'mb1', seen: true }));
    store.dispatch(updateMessage({ id: 3, mailbox: 'other', subject: 'wrong mailbox' }));
    const cached = () => messageApi.endpoints.getMessage.select({ mailbox: 'mb1', id: '3' })(store.getState()).data;
    expect(cached()).toMatchObject({ seen: true, subject: 'Hello', html: 'x' });

    store.dispatch(updateThreads({ ...message, subject: 'Edited' }));
    const threadData = messageApi.endpoints.getThreads.select({ threadId: 'th', messageId: 3 })(store.getState()).data;
    expect(threadData?.results.map((entry) => entry.subject)).toEqual(['Edited', 'Hello']);

    seen = [];
    store.dispatch(refetchMessage(3));
    await vi.waitFor(() => expect(seen.map((request) => request.url)).toEqual(['/v1/mailboxes/mb1/messages/3']));
    opened.unsubscribe();
    thread.unsubscribe();
  });
});
