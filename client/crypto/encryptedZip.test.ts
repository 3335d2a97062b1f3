// @vitest-environment node
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { BlobReader, Uint8ArrayWriter, ZipReader } from '@zip.js/zip.js';
import { afterAll, describe, expect, it } from 'vitest';
import { fromBase64, toBase64, utf8 } from './encoding.ts';
import { createAndGetEncryptedZipBase64, type ZipAttachment } from './encryptedZip.ts';

const PASSWORD = 'Zip пароль 🔐';
const REPORT = utf8('Quarterly figures\n'.repeat(200));
const PICTURE = Uint8Array.from({ length: 3000 }, (_, i) => (i * 7919) & 0xff);
const body = {
  html: '<p>See the two files.</p>',
  attachments: [
    { filename: 'report.txt', content: toBase64(REPORT), contentDisposition: 'attachment' },
    { filename: 'image.png', content: toBase64(utf8('inline')), contentDisposition: 'inline', cid: 'abc' },
    { filename: 'photo.jpg', content: toBase64(PICTURE), contentDisposition: 'attachment' },
    { filename: 'report.txt', content: toBase64(utf8('second report')), contentDisposition: 'attachment' },
  ] satisfies (ZipAttachment & { cid?: string })[],
};
const render = (b: typeof body) => `<!doctype html><html lang="en"><body>${b.html}</body></html>`;
const EXPECTED = [
  ['email.html', utf8(render(body))],
  ['report.txt', REPORT],
  ['photo.jpg', PICTURE],
  ['report (2).txt', utf8('second report')],
] as const;

const dir = mkdtempSync(join(tmpdir(), 'velmor-zip-'));
afterAll(() => rmSync(dir, { recursive: true, force: true }));

describe('encrypted archive', () => {
  it('holds the page first and then each attachment, which a reader opens with the password', async () => {
    const archive = fromBase64(await createAndGetEncryptedZipBase64(body, PASSWORD, render));
    const reader = new ZipReader(new BlobReader(new Blob([archive])), { useWebWorkers: false });
    const entries = await reader.getEntries();
    expect(entries.map((entry) => entry.filename)).toEqual(EXPECTED.map(([name]) => name));
    for (const [i, entry] of entries.entries()) {
      expect(entry.encrypted).toBe(true);
      expect(entry.zipCrypto).toBe(false);
      if (entry.directory) throw new Error('unexpected folder');
      expect(await entry.getData(new Uint8ArrayWriter(), { password: PASSWORD })).toEqual(EXPECTED[i][1]);
      await expect(entry.getData(new Uint8ArrayWriter(), { password: 'wrong' })).rejects.toThrow();
    }
    await reader.close();
  });

  it('opens in 7-Zip as AES-256 deflated entries, in order, with the password only', async () => {
    const file = join(dir, 'Encrypted file.zip');
    writeFileSync(file, fromBase64(await createAndGetEncryptedZipBase64(body, PASSWORD, render)));

    const listing = execFileSync('7z', ['l', '-slt', `-p${PASSWORD}`, file], { encoding: 'utf8' });
    const paths = [...listing.matchAll(/^Path = (.+)$/gm)].map((m) => m[1]).slice(1);
    expect(paths).toEqual(EXPECTED.map(([name]) => name));
    const methods = [...listing.matchAll(/^Method = (.+)$/gm)].map((m) => m[1]);
    expect(methods).toEqual(EXPECTED.map(() => 'AES-256 Deflate'));

    const out = join(dir, 'out');
    execFileSync('7z', ['x', `-p${PASSWORD}`, `-o${out}`, file], { stdio: 'pipe' });
    for (const [name, data] of EXPECTED) expect(new Uint8Array(readFileSync(join(out, name)))).toEqual(data);

    const wrong = spawnSync('7z', ['x', '-pwrong', `-o${join(dir, 'wrong')}`, '-y', file], { encoding: 'utf8' });
    expect(wrong.status).not.toBe(0);
    expect(wrong.stdout + wrong.stderr).toMatch(/Wrong password/i);
  });

  it('holds only the page when there is no file attachment', async () => {
    const archive = fromBase64(await createAndGetEncryptedZipBase64({ html: '' }, PASSWORD, () => ''));
    const reader = new ZipReader(new BlobReader(new Blob([archive])), { useWebWorkers: false });
    expect((await reader.getEntries()).map((entry) => entry.filename)).toEqual(['email.html']);
    await reader.close();
  });

  it('refuses an empty password', async () => {
    await expect(createAndGetEncryptedZipBase64(body, '', render)).rejects.toThrow(/password/);
  });
});
