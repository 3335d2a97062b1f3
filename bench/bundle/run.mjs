// Client bundle size: every script and style sheet of a release build, raw and gzip-compressed, and
// what each signed-out page actually loads in Debian's Chromium from the real server, with a check
// that the editor, the lightbox, the archive code and the captcha widget are not among it (nor in a
// signed-in mailbox's first load).
//   node bench/bundle/run.mjs [--dist DIR | --out DIR] [--server PATH] [--json]
// Without --dist the client is built (into --out, kept, else a scratch directory), recording which
// modules each chunk holds; with --dist the lazy parts are recognised by marker strings instead.
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { build, runnerImport } from 'vite';
import { readOptions } from '../support/options.mjs';
import { startServer } from '../support/server.mjs';

const repo = fileURLToPath(new URL('../..', import.meta.url));
const options = readOptions('usage: node bench/bundle/run.mjs [--dist DIR | --out DIR] [--server PATH] [--json]', {
  dist: null,
  out: null,
  server: process.env.VELMOR_SERVER_BINARY || join(repo, 'build/server/velmor-server'),
  json: false,
});
const givenDist = options.dist;
const keptDir = options.out;
const serverBinary = options.server;
const asJson = options.json;

// Code that must load only when used: the modules that make each part, and text found in its built
// chunks when module names are not known.
const LAZY_PARTS = [
  { name: 'editor', modules: /node_modules\/(jodit|jodit-react)\//, marker: /jodit-wysiwyg/ },
  { name: 'lightbox', modules: /node_modules\/yet-another-react-lightbox\//, marker: /yarl__/ },
  { name: 'archive', modules: /node_modules\/@zip\.js\//, marker: /Zip64 is not supported|File format is not recognized/ },
  { name: 'captcha', modules: /node_modules\/@hcaptcha\//, marker: /js\.hcaptcha\.com/ },
];

/** The package (or "client") a module id belongs to. */
function packageOf(id) {
  const match = /node_modules\/((?:@[^/]+\/)?[^/]+)/.exec(id);
  return match ? match[1] : id.includes('/client/') ? 'client' : 'other';
}

// The signed-out pages, each opened on its own: the first load of the client from there.
const SIGNED_OUT_PAGES = [
  ['sign-in', '/app/'],
  ['sign-up', '/app/auth/sign-up'],
  ['recovery', '/app/auth/recovery'],
];

const gzipBytes = (bytes) => gzipSync(bytes, { level: 6 }).length;

function filesUnder(dir) {
  return readdirSync(dir, { recursive: true })
    .map((name) => join(dir, name))
    .filter((path) => statSync(path).isFile());
}

/** Builds the client with the project's config; returns chunk file name → { module id: rendered bytes }. */
async function buildClient(outDir) {
  const chunkModules = {};
  await build({
    configFile: join(repo, 'client/vite.config.ts'),
    logLevel: 'warn',
    build: { outDir, emptyOutDir: true },
    plugins: [
      {
        name: 'bench-chunk-modules',
        generateBundle(_, bundle) {
          for (const chunk of Object.values(bundle)) {
            if (chunk.type !== 'chunk') continue;
            chunkModules[chunk.fileName] = Object.fromEntries(
              Object.entries(chunk.modules).map(([id, module]) => [id, module.renderedLength]),
            );
          }
        },
      },
    ],
  });
  return chunkModules;
}

/** Which lazy parts each script file holds, by module ids when known, else by marker. */
function lazyPartsByFile(dist, chunkModules) {
  const parts = {};
  for (const path of filesUnder(dist).filter((file) => file.endsWith('.js'))) {
    const file = relative(dist, path);
    const modules = chunkModules?.[file] && Object.keys(chunkModules[file]);
    const found = LAZY_PARTS.filter((part) =>
      modules ? modules.some((id) => part.modules.test(id)) : part.marker.test(readFileSync(path, 'utf8')),
    ).map((part) => part.name);
    if (found.length) parts[file] = found;
  }
  return parts;
}

function heaviestPackages(chunks, count = 8) {
  const bytes = {};
  for (const modules of chunks) {
    for (const [id, length] of Object.entries(modules)) bytes[packageOf(id)] = (bytes[packageOf(id)] ?? 0) + length;
  }
  return Object.entries(bytes)
    .sort((a, b) => b[1] - a[1])
    .slice(0, count)
    .map(([name, size]) => ({ name, bytes: size }));
}

/**
 * The files a page loads until it is ready and the network has been quiet for a second, as paths in
 * the build (the server hands "/app/<file>" and "/<file>" the same file).
 */
async function loadedFiles(browser, url, ready, prepare) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await prepare?.(page);
  const files = new Set();
  page.on('requestfinished', (request) => {
    const path = new URL(request.url()).pathname.replace(/^\/app\//, '/');
    if (path.startsWith('/assets/')) files.add(path.slice(1));
  });
  await page.goto(url);
  await ready(page);
  await page.waitForLoadState('networkidle');
  await page.waitForTimeout(1000);
  await context.close();
  return [...files].sort();
}

async function signedInSession(base) {
  const { module } = await runnerImport(join(repo, 'tests/e2e/support/account.ts'), {
    configFile: false,
    root: repo,
    logLevel: 'error',
  });
  const account = await module.createAccount(base);
  return (page) => module.storeSession(page, base, account);
}

async function main() {
  const work = mkdtempSync(join(tmpdir(), 'velmor-bench-bundle-'));
  let server;
  let browser;
  try {
    const dist = givenDist ?? keptDir ?? join(work, 'dist');
    const chunkModules = givenDist ? undefined : await buildClient(dist);
    if (!existsSync(join(dist, 'index.html'))) throw new Error(`no client build in ${dist}`);
    if (!existsSync(serverBinary)) throw new Error(`no server binary at ${serverBinary}: build it (scripts/build) or pass --server`);

    const sizes = (paths) =>
      paths.reduce(
        (sum, path) => {
          const bytes = readFileSync(path);
          return { files: sum.files + 1, bytes: sum.bytes + bytes.length, gzipBytes: sum.gzipBytes + gzipBytes(bytes) };
        },
        { files: 0, bytes: 0, gzipBytes: 0 },
      );
    const all = filesUnder(dist);
    const total = {
      js: sizes(all.filter((path) => path.endsWith('.js') && relative(dist, path).startsWith('assets'))),
      css: sizes(all.filter((path) => path.endsWith('.css'))),
      wasm: sizes(all.filter((path) => path.endsWith('.wasm'))),
    };
    const lazy = lazyPartsByFile(dist, chunkModules);

    server = await startServer(serverBinary, dist, 'bundle');
    browser = await chromium.launch({
      executablePath: '/usr/bin/chromium',
      headless: true,
      args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    const loads = {};
    for (const [name, path] of SIGNED_OUT_PAGES) {
      loads[name] = await loadedFiles(browser, `${server.url}${path}`, (page) => page.locator('form').first().waitFor());
    }
    loads.mailbox = await loadedFiles(
      browser,
      `${server.url}/app/mailbox/inbox`,
      (page) => page.getByRole('link', { name: 'Inbox' }).waitFor(),
      await signedInSession(server.url),
    );

    const describe = (files) => {
      const scripts = files.filter((file) => file.endsWith('.js'));
      const measured = sizes(scripts.map((file) => join(dist, file)));
      return {
        scripts: scripts.map((file) => ({ file, gzipBytes: gzipBytes(readFileSync(join(dist, file))) })),
        other: files.filter((file) => !file.endsWith('.js')),
        jsBytes: measured.bytes,
        jsGzipBytes: measured.gzipBytes,
        lazyPartsLoaded: [...new Set(scripts.flatMap((file) => lazy[file] ?? []))],
        // Bytes per package as rendered into the chunks, before minification, largest first (known when built here).
        packages: chunkModules ? heaviestPackages(scripts.map((file) => chunkModules[file] ?? {})) : null,
      };
    };
    const figures = {
      dist: givenDist ? dist : null,
      chunkIdentification: chunkModules ? 'module ids' : 'marker strings',
      total,
      lazyChunks: lazy,
      lazyPartsFound: [...new Set(Object.values(lazy).flat())],
      pages: Object.fromEntries(Object.entries(loads).map(([name, files]) => [name, describe(files)])),
    };
    if (asJson) {
      console.log(JSON.stringify(figures, null, 2));
    } else {
      const kb = (bytes) => `${(bytes / 1000).toFixed(1)} kB`;
      console.log(`all scripts: ${total.js.files} files, ${kb(total.js.bytes)}, gzip ${kb(total.js.gzipBytes)}`);
      console.log(`all styles:  ${total.css.files} files, ${kb(total.css.bytes)}, gzip ${kb(total.css.gzipBytes)}`);
      console.log(`WebAssembly: ${total.wasm.files} files, ${kb(total.wasm.bytes)}, gzip ${kb(total.wasm.gzipBytes)}`);
      for (const [name, load] of Object.entries(figures.pages)) {
        console.log(`${name}: ${load.scripts.length} scripts, ${kb(load.jsBytes)}, gzip ${kb(load.jsGzipBytes)}`);
        for (const script of load.scripts) console.log(`  ${script.file.padEnd(40)} gzip ${kb(script.gzipBytes)}`);
        console.log(`  lazy parts loaded: ${load.lazyPartsLoaded.join(', ') || 'none'}`);
        if (load.packages) console.log(`  largest packages (before minification): ${load.packages.map((entry) => `${entry.name} ${kb(entry.bytes)}`).join(', ')}`);
      }
      console.log(`lazy parts found in the build (${figures.chunkIdentification}): ${figures.lazyPartsFound.join(', ') || 'none'}`);
    }
  } finally {
    await browser?.close();
    server?.stop();
    rmSync(work, { recursive: true, force: true });
  }
}

await main();
