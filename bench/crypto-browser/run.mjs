// The crypto benchmark side by side: the native chains (bench/crypto, when built) and the same
// chains of the web client in Debian's Chromium, built with vite and served on loopback.
//   node bench/crypto-browser/run.mjs [--runs N] [--body-bytes N] [--native PATH] [--json]
// PATH defaults to $VELMOR_CRYPTO_BENCH, else build/bench/crypto/velmor-crypto-bench.
import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { build } from 'vite';
import { readOptions } from '../support/options.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const repo = join(here, '../..');
const options = readOptions('usage: node bench/crypto-browser/run.mjs [--runs N] [--body-bytes N] [--native PATH] [--json]', {
  runs: 200,
  bodyBytes: 20000,
  native: process.env.VELMOR_CRYPTO_BENCH || join(repo, 'build/bench/crypto/velmor-crypto-bench'),
  json: false,
});
const { runs, bodyBytes } = options;
const nativePath = options.native;
const asJson = options.json;

const STEPS = ['phraseKey', 'phraseDecryption', 'seed', 'derivation', 'eciesUnwrap', 'bodyDecryption', 'openChain', 'sendChain'];
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

function runNative() {
  if (!existsSync(nativePath)) return undefined;
  const output = execFileSync(nativePath, ['--json', '--runs', String(runs), '--body-bytes', String(bodyBytes)], {
    encoding: 'utf8',
  });
  return JSON.parse(output.trim().split('\n').pop());
}

function serve(root) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^([/\\])+/, '');
    const file = join(root, path || 'index.html');
    if (!file.startsWith(root) || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'content-type': TYPES[extname(file)] ?? 'application/octet-stream',
      // cross-origin isolation gives performance.now() its fine resolution
      'cross-origin-opener-policy': 'same-origin',
      'cross-origin-embedder-policy': 'require-corp',
      // what the client's policy must allow for the secp256k1 WebAssembly module
      'content-security-policy': "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'",
    });
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function runBrowser() {
  const work = mkdtempSync(join(tmpdir(), 'velmor-bench-'));
  let server;
  let browser;
  try {
    const outDir = join(work, 'dist');
    await build({ configFile: join(here, 'vite.config.ts'), build: { outDir } });
    server = await serve(outDir);
    browser = await chromium.launchPersistentContext(join(work, 'profile'), {
      executablePath: '/usr/bin/chromium',
      headless: true,
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
    });
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
    await page.waitForFunction(() => typeof window.runBench === 'function', null, { timeout: 30000 }).catch(() => {
      throw new Error(`benchmark page did not load: ${errors.join('; ')}`);
    });
    return await page.evaluate(([n, bytes]) => window.runBench(n, bytes), [runs, bodyBytes]);
  } finally {
    await browser?.close();
    server?.close();
    rmSync(work, { recursive: true, force: true });
  }
}

const native = runNative();
const browser = await runBrowser();
const ratios = native ? Object.fromEntries(STEPS.map((s) => [s, browser[`${s}Ms`] / native[`${s}Ms`]])) : undefined;

if (asJson) {
  console.log(JSON.stringify({ browser, native: native ?? null, ratios: ratios ?? null }, null, 2));
} else {
  console.log(`${browser.userAgent}`);
  console.log(`medians of ${runs} runs, body of ${browser.bodyBytes} bytes (native ${native?.bodyBytes ?? '-'})`);
  console.log(`${'step'.padEnd(18)}${'browser ms'.padStart(12)}${'native ms'.padStart(12)}${'ratio'.padStart(9)}`);
  for (const step of STEPS) {
    const b = browser[`${step}Ms`];
    const n = native?.[`${step}Ms`];
    const cells = [b.toFixed(3), n === undefined ? '-' : n.toFixed(3), ratios ? `${ratios[step].toFixed(2)}x` : '-'];
    console.log(`${step.padEnd(18)}${cells[0].padStart(12)}${cells[1].padStart(12)}${cells[2].padStart(9)}`);
  }
  if (!native) console.log(`(no native figures: ${nativePath} is missing; build it or pass --native PATH)`);
}
