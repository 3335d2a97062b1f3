import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

// The product as a new user meets it: started by its run command, used in Chromium and in the desktop window.
export default defineConfig({
  root: fileURLToPath(new URL('../..', import.meta.url)),
  test: {
    include: ['tests/acceptance/**/*.acceptance.ts'],
    environment: 'node',
    // The run command may build first, and every step derives keys; the machine may be busy.
    testTimeout: 300_000,
    hookTimeout: 1_800_000,
    fileParallelism: false,
    sequence: { concurrent: false },
  },
});
