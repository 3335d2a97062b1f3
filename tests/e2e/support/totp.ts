import { execFileSync } from 'node:child_process';

/** The authenticator code of the time step `ahead` steps from now, from an independent peer. */
export function totp(secret: string, ahead = 0): string {
  const at = Math.floor(Date.now() / 1000) + 30 * ahead;
  return execFileSync('oathtool', ['--totp', '--base32', `--now=@${at}`, secret], { encoding: 'utf8' }).trim();
}
