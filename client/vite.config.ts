import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { loadEnv, type Plugin } from 'vite';
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import wasm from 'vite-plugin-wasm';
import { analyticsScriptUrl, contentSecurityPolicy, readBuildSettings, type BuildSettings } from './build/settings.ts';

const clientDir = fileURLToPath(new URL('.', import.meta.url));

/**
 * Page document extras: the analytics tag (only when configured), the favicon also at "/favicon.ico",
 * and the policy file that the server and the desktop host send as Content-Security-Policy.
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
      this.emitFile({ type: 'asset', fileName: 'favicon.ico', source: readFileSync(`${clientDir}assets/favicon.ico`) });
      this.emitFile({ type: 'asset', fileName: 'content-security-policy', source: contentSecurityPolicy(settings) });
    },
  };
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
    },
    server: { port: 3000, strictPort: true },
    test: {
      environment: 'jsdom',
      include: ['**/*.test.{ts,tsx}'],
      exclude: ['dist/**', 'node_modules/**'],
    },
  };
});
