// @vitest-environment node
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { build } from 'vite';

const configFile = path.resolve(__dirname, '../vite.config.ts');
const outDirs: string[] = [];

async function buildPage(env: Record<string, string>) {
  const outDir = mkdtempSync(path.join(tmpdir(), 'velmor-page-'));
  outDirs.push(outDir);
  const saved = { ...process.env };
  Object.assign(process.env, env);
  try {
    await build({ configFile, logLevel: 'silent', build: { outDir, emptyOutDir: true } });
  } finally {
    process.env = saved;
  }
  return {
    html: readFileSync(path.join(outDir, 'index.html'), 'utf8'),
    policy: readFileSync(path.join(outDir, 'content-security-policy'), 'utf8'),
    files: readdirSync(outDir, { recursive: true }).map(String),
  };
}

afterEach(() => {
  for (const dir of outDirs.splice(0)) rmSync(dir, { recursive: true, force: true });
});

describe('the release build of the page', () => {
  it('has no analytics tag by default, and the favicon under both paths', async () => {
    const { html, files } = await buildPage({});
    expect(html).not.toContain('data-website-id');
    expect(files).toContain('favicon.ico');
    expect(files.some((f) => /^assets\/favicon-[\w-]+\.ico$/.test(f))).toBe(true);
  });

  it('adds the deferred analytics tag and allows its origin when both settings are set', async () => {
    const { html, policy } = await buildPage({
      VITE_ANALYTICS_HOST: 'https://stats.example.org',
      VITE_ANALYTICS_WEBSITE_ID: '0b6f7a36-4a4e-4f7e-9d8c-1f2e3d4c5b6a',
    });
    expect(html).toMatch(
      /<script defer src="https:\/\/stats\.example\.org\/script\.js" data-website-id="0b6f7a36-4a4e-4f7e-9d8c-1f2e3d4c5b6a"><\/script>/,
    );
    expect(policy).toContain("script-src 'self' 'wasm-unsafe-eval' https://stats.example.org;");
  });
});
