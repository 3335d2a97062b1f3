import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { loadEnv, type Plugin } from 'vite';
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import wasm from 'vite-plugin-wasm';
import {
  analyticsScriptUrl,
  contentSecurityPolicy,
  pushWorkerScript,
  readBuildSettings,
  type BuildSettings,
} from './build/settings.ts';

const clientDir = fileURLToPath(new URL('.', import.meta.url));

/**
 * Page document extras: the analytics tag (only when configured), the favicon also at "/favicon.ico",
 * the policy file that the server and the desktop host send as Content-Security-Policy, and the push
 * worker at the root and under "public/" (the page registers it from "/app/public/…", and the
 * hosting hands "/app/<file>" the client's file of that name).
 */
function pageDocument(settings: BuildSettings): Plugin {
  return {
    name: 'velmor-page-document',
    transformIndexHtml() {
      const src = analyticsScriptUrl(settings);
      if (!src) return [];
      return [
        {
          tag: 'script',
          attrs: { defer: true, src, 'data-website-id': settings.analyticsWebsiteId },
          injectTo: 'head',
        },
      ];
    },
    generateBundle() {
      const favicon = readFileSync(`${clientDir}assets/favicon.ico`);
      this.emitFile({ type: 'asset', fileName: 'favicon.ico', source: favicon });
      this.emitFile({ type: 'asset', fileName: 'public/favicon.ico', source: favicon });
      const worker = pushWorkerScript(
        readFileSync(`${clientDir}assets/firebase-messaging-sw.js`, 'utf8'),
        settings,
        firebaseVersion(),
      );
      this.emitFile({ type: 'asset', fileName: 'firebase-messaging-sw.js', source: worker });
      this.emitFile({ type: 'asset', fileName: 'public/firebase-messaging-sw.js', source: worker });
      this.emitFile({ type: 'asset', fileName: 'content-security-policy', source: contentSecurityPolicy(settings) });
    },
  };
}

function firebaseVersion(): string {
  const manifest = readFileSync(fileURLToPath(new URL('../node_modules/firebase/package.json', import.meta.url)), 'utf8');
  return (JSON.parse(manifest) as { version: string }).version;
}

export default defineConfig(({ mode }) => {
  const settings = readBuildSettings({ ...loadEnv(mode, clientDir, 'VITE_'), ...process.env });
  return {
    root: clientDir,
    base: '/',
    publicDir: false,
    // The curve library is WebAssembly.
    plugins: [react(), wasm(), pageDocument(settings)],
    build: {
      outDir: 'dist',
      emptyOutDir: true,
      assetsInlineLimit: 0,
      // The page links one style sheet: the CSS of every chunk, lazy ones included, goes into it, so
      // no sheet is added at runtime.
      cssCodeSplit: false,
      rolldownOptions: {
        output: {
          assetFileNames: (asset) =>
            asset.names.some((name) => name.endsWith('.css')) ? 'assets/index-[hash][extname]' : 'assets/[name]-[hash][extname]',
        },
      },
    },
    server: { port: 3000, strictPort: true },
    test: {
      environment: 'jsdom',
      include: ['**/*.test.{ts,tsx}'],
      exclude: ['dist/**', 'node_modules/**'],
    },
  };
});
