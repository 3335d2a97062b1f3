// The desktop window on a virtual display: it opens the client from the running service, a user signs
// in by typing into the window, and the signed-in mailbox is kept as a screenshot.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { api, createAccount, type Account } from '../e2e/support/account';
import { artifactsDir, repoRoot } from '../e2e/support/paths';
import { startServer, type RunningServer } from '../e2e/support/server';

const hostBinary = process.env.VELMOR_HOST_BINARY ?? path.join(repoRoot, 'build/host/velmor-mail');
const shots = path.join(artifactsDir, 'acceptance');
const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/** Xvfb on a display number it picks itself. */
async function startXvfb(): Promise<{ display: string; process: ChildProcess }> {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x800x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const display = await new Promise<string>((resolve, reject) => {
    let text = '';
    xvfb.stdio[3]!.on('data', (chunk: Buffer) => {
      text += chunk.toString();
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    xvfb.once('exit', (code) => reject(new Error(`Xvfb exited with ${code}`)));
  });
  return { display, process: xvfb };
}

let server: RunningServer;
let xvfb: { display: string; process: ChildProcess };
let host: ChildProcess;
let profile: string;
let account: Account;

const x = (command: string, args: string[]) =>
  execFileSync(command, args, { env: { ...process.env, DISPLAY: xvfb.display }, maxBuffer: 64 * 1024 * 1024 });

/** A picture of the whole screen, and how many colours it holds. */
function screenshot(name: string): number {
  mkdirSync(shots, { recursive: true });
  const file = path.join(shots, `${name}.png`);
  x('import', ['-window', 'root', file]);
  return Number(execFileSync('identify', ['-format', '%k', file]).toString().trim());
}

async function sessionCount(): Promise<number> {
  const { data } = await api<{ sessions: unknown[] }>(server.url, 'GET', '/auth/sessions', { token: account.accessToken });
  return data.sessions.length;
}

beforeAll(async () => {
  server = await startServer();
  account = await createAccount(server.url);
  xvfb = await startXvfb();
  profile = mkdtempSync(path.join(tmpdir(), 'velmor-desktop-'));
  host = spawn(hostBinary, ['--start-url', `${server.url}/app`], {
    env: {
      ...process.env,
      DISPLAY: xvfb.display,
      HOME: profile,
      XDG_DATA_HOME: path.join(profile, 'data'),
      XDG_CONFIG_HOME: path.join(profile, 'config'),
      XDG_CACHE_HOME: path.join(profile, 'cache'),
      NO_AT_BRIDGE: '1',
      GSETTINGS_BACKEND: 'memory',
    },
    stdio: 'ignore',
  });
});

afterAll(async () => {
  if (host && host.exitCode === null) {
    const exited = new Promise((resolve) => host.once('exit', resolve));
    host.kill('SIGTERM');
    await Promise.race([exited, sleep(5_000)]);
    if (host.exitCode === null) host.kill('SIGKILL');
  }
  xvfb?.process.kill('SIGTERM');
  await server?.stop();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

describe('the desktop window', () => {
  it('paints the sign-in page of the running service', async () => {
    // The page has painted once the screen holds more than the window's plain background.
    let colours = 0;
    for (let attempt = 0; attempt < 90 && colours <= 50; attempt += 1) {
      await sleep(1_000);
      expect(host.exitCode, 'the desktop program exited').toBeNull();
      colours = screenshot('desktop-sign-in');
    }
    expect(colours).toBeGreaterThan(50);
  });

  it('signs in by typing into the window and shows the mailbox', async () => {
    const before = await sessionCount();
    // Without a window manager the keyboard goes to the window under the pointer; the fields take focus themselves.
    x('xdotool', ['mousemove', '640', '400']);
    x('xdotool', ['type', '--delay', '60', account.username]);
    x('xdotool', ['key', 'Return']);
    await sleep(2_000);
    x('xdotool', ['type', '--delay', '60', account.password]);
    x('xdotool', ['key', 'Return']);
    for (let attempt = 0; attempt < 60 && (await sessionCount()) === before; attempt += 1) await sleep(500);
    expect(await sessionCount()).toBe(before + 1);
    // the mailbox draws after the sign-in answer
    await sleep(5_000);
    expect(screenshot('desktop-mailbox')).toBeGreaterThan(50);
    expect(host.exitCode).toBeNull();
  });
});
