import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

// Journeys in Debian's Chromium against the real mail service on loopback.
export default defineConfig({
  root: fileURLToPath(new URL('../..', import.meta.url)),
  test: {
    include: ['tests/e2e/**/*.e2e.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // Two cores: one browser at a time keeps the journeys steady.
    fileParallelism: false,
  },
});
