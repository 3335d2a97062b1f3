// Writes testdata/crypto/vectors.json from the TypeScript implementation:
//   node client/crypto/vectors/generate.mjs
import { writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { runnerImport } from 'vite';

const root = fileURLToPath(new URL('../../..', import.meta.url));
const { module } = await runnerImport(fileURLToPath(new URL('./buildVectors.ts', import.meta.url)), {
  configFile: false,
  root,
  logLevel: 'error',
});
const vectors = await module.buildVectors();
writeFileSync(`${root}testdata/crypto/vectors.json`, `${JSON.stringify(vectors, null, 2)}\n`);
console.log('wrote testdata/crypto/vectors.json');
