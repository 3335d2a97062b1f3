import { fileURLToPath } from 'node:url';
import path from 'node:path';

export const repoRoot = fileURLToPath(new URL('../../..', import.meta.url));
export const serverBinary = process.env.VELMOR_SERVER_BINARY ?? path.join(repoRoot, 'build/server/velmor-server');
export const clientDist = process.env.VELMOR_CLIENT_DIST ?? path.join(repoRoot, 'client/dist');
export const artifactsDir = path.join(repoRoot, 'test-artifacts');
