import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { clientDist, serverBinary } from './paths';

export interface RunningServer {
  /** Base address, e.g. "http://127.0.0.1:41234". */
  url: string;
  /** The service's data directory (its SQLite database lives there). */
  dataDir: string;
  stop(): Promise<void>;
}

/** Starts the real mail service on an ephemeral loopback port with a fresh data directory. */
export async function startServer(): Promise<RunningServer> {
  if (!existsSync(serverBinary)) throw new Error(`missing ${serverBinary}: build the C++ parts first (scripts/build)`);
  if (!existsSync(path.join(clientDist, 'index.html'))) throw new Error('missing client/dist: run npm run build:client');
  const dataDir = mkdtempSync(path.join(tmpdir(), 'velmor-e2e-'));
  const child = spawn(serverBinary, ['--listen', '127.0.0.1:0', '--data-dir', dataDir, '--client-dir', clientDist], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  child.stderr!.resume();
  const url = await readListeningAddress(child);
  return {
    url,
    dataDir,
    async stop() {
      if (child.exitCode === null) {
        const exited = new Promise((resolve) => child.once('exit', resolve));
        child.kill('SIGTERM');
        await exited;
      }
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

function readListeningAddress(child: ChildProcess): Promise<string> {
  return new Promise((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => fail(new Error('the server did not report its address within 10 s')), 10_000);
    const fail = (error: Error) => {
      clearTimeout(timer);
      child.kill('SIGKILL');
      reject(error);
    };
    child.once('exit', (code) => fail(new Error(`the server exited early with code ${code}`)));
    child.stdout!.on('data', (chunk: Buffer) => {
      output += chunk.toString();
      const match = /listening on (http:\/\/\S+)/.exec(output);
      if (match) {
        clearTimeout(timer);
        child.removeAllListeners('exit');
        child.stdout!.resume();
        resolve(match[1]);
      }
    });
  });
}
