// The real mail service for a benchmark: a fresh data directory, a free loopback port, the given client build.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

/** Starts `serverBinary` serving `dist`; resolves with its URL and a `stop()` that also removes its data. */
export function startServer(serverBinary, dist, name) {
  const dataDir = mkdtempSync(join(tmpdir(), `velmor-bench-${name}-`));
  const child = spawn(serverBinary, ['--listen', '127.0.0.1:0', '--data-dir', dataDir, '--client-dir', dist], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  return new Promise((resolve, reject) => {
    let output = '';
    child.once('exit', (code) => reject(new Error(`server exited with ${code}`)));
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const match = /listening on (http:\/\/\S+)/.exec(output);
      if (!match) return;
      child.removeAllListeners('exit');
      child.stdout.resume();
      resolve({
        url: match[1],
        stop() {
          child.kill('SIGTERM');
          rmSync(dataDir, { recursive: true, force: true });
        },
      });
    });
  });
}
