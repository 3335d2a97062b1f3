import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import wasm from 'vite-plugin-wasm';

// The benchmark page: the client's crypto module built as the client builds it. The secp256k1
// WebAssembly module needs the wasm plugin: vite's own wasm handling breaks its memory at run time.
export default defineConfig({
  root: fileURLToPath(new URL('.', import.meta.url)),
  base: './',
  publicDir: false,
  logLevel: 'warn',
  plugins: [wasm()],
  build: { emptyOutDir: true, assetsInlineLimit: 0 },
});
