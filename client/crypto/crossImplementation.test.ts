// @vitest-environment node
// Each implementation reads what the other writes: this client and the C++ library, through its
// command-line tool.
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { BlobReader, Uint8ArrayWriter, ZipReader } from '@zip.js/zip.js';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { decryptAES256CBC, encryptAES256CBC } from './aesText.ts';
import { decryptECIES, encryptECIES, encryptSecretECIES } from './ecies.ts';
import { fromBase64, toBase64, utf8 } from './encoding.ts';
import { createAndGetEncryptedZipBase64 } from './encryptedZip.ts';
import { descryptMessage, generateSecretKey } from './message.ts';
import { decryptAES256P, encryptAES256P } from './passwordMessage.ts';
import { deriveKey, encryptSeedPhrase } from './phraseKey.ts';
import { toUncompressedPublicKey } from './publicKeys.ts';
import { verifyPersonalMessage } from './signature.ts';
import { generateWallet, getWallet } from './wallet.ts';

const repo = fileURLToPath(new URL('../..', import.meta.url));
const TOOL = process.env.VELMOR_CRYPTO_TOOL || join(repo, 'build/crypto/velmor-crypto');
const run = promisify(execFile);

/** Runs a tool command; resolves to its one line of output, rejects with its error text. */
async function tool(...args: string[]): Promise<string> {
  try {
    const { stdout } = await run(TOOL, args, { encoding: 'utf8', maxBuffer: 16 << 20 });
    return stdout.replace(/\r?\n$/, '');
  } catch (error) {
    const { stderr, message } = error as { stderr?: string; message: string };
    throw new Error(`velmor-crypto ${args[0]}: ${stderr?.trim() || message}`);
  }
}

const PHRASE = 'legal winner thank year wave sausage worth useful legal winner thank yellow';
const PHRASE_24 =
  'void come effort suffer camp survey warrior heavy shoot primary clutch crush open amazing screen patrol group space point ten exist slush involve unfold';
const ACCOUNT_PASSWORD = 'Account пароль 🔐';
const BODY = '<p>Quarterly figures: <b>up 12%</b> — Grüße, 世界 🌍 "quoted" &amp; more</p>';
const PASSWORDS = [
  'secret',
  'a 40-byte password for the long schedule',
  'é'.padEnd(32, 'a'), // 33-byte key
  'éé'.padEnd(32, 'b'), // 34
  'ééé'.padEnd(32, 'c'), // 35
  'пароль',
  '🔑 key',
  'Пароль密码كلمةΚωδικός पासवर्ड 비밀번호 パスワード סיסמה Mật khẩu şifre hasło lösenord contraseña пароль12 Ωμέγα',
];

let dir = '';
beforeAll(() => {
  if (!existsSync(TOOL)) throw new Error(`build the C++ parts first (scripts/build): ${TOOL} is missing`);
  dir = mkdtempSync(join(tmpdir(), 'velmor-cross-'));
});
afterAll(() => {
  if (dir) rmSync(dir, { recursive: true, force: true });
});

describe('this client writes, the C++ library reads', () => {
  it('key-string and password texts', async () => {
    const key = generateSecretKey();
    expect(await tool('decrypt-cbc', key, await encryptAES256CBC(BODY, key))).toBe(BODY);
    for (const password of PASSWORDS) {
      expect(await tool('decrypt-password', password, await encryptAES256P(BODY, password)), password).toBe(BODY);
    }
  });

  it('phrase keys, encrypted phrases and the key pairs behind them', async () => {
    for (const password of [ACCOUNT_PASSWORD, 'p'.repeat(300)]) {
      expect(await tool('derive-key', password)).toBe(await deriveKey(password));
    }
    const encrypted = await encryptSeedPhrase(PHRASE_24, ACCOUNT_PASSWORD);
    for (const index of [0, 718035200]) {
      const { privateKey, publicKey } = await generateWallet(PHRASE_24, index);
      expect(JSON.parse(await tool('wallet', ACCOUNT_PASSWORD, encrypted, String(index)))).toEqual({ privateKey, publicKey });
    }
    await expect(tool('wallet', 'wrong password', encrypted)).rejects.toThrow();
  });

  it('wrapped keys and whole messages', async () => {
    const reader = await generateWallet(PHRASE);
    const encryptedPhrase = await encryptSeedPhrase(PHRASE, ACCOUNT_PASSWORD);
    const messageKey = generateSecretKey();
    const text = await encryptAES256CBC(BODY, messageKey);
    for (const secret of [
      await encryptSecretECIES(messageKey, reader.publicKey),
      await encryptECIES(messageKey, toUncompressedPublicKey(reader.publicKey)),
    ]) {
      expect(await tool('decrypt-ecies', reader.privateKey, secret)).toBe(messageKey);
      expect(await tool('decrypt-message', ACCOUNT_PASSWORD, encryptedPhrase, secret, text)).toBe(BODY);
      expect(await tool('decrypt-message', 'wrong password', encryptedPhrase, secret, text)).toBe('');
    }
    const other = await generateWallet(PHRASE_24);
    const foreign = await encryptSecretECIES(messageKey, other.publicKey);
    await expect(tool('decrypt-ecies', reader.privateKey, foreign)).rejects.toThrow();
    expect(await tool('decrypt-message', ACCOUNT_PASSWORD, encryptedPhrase, foreign, text)).toBe('');
  });

  it('signatures', async () => {
    const wallet = await generateWallet(PHRASE);
    for (const text of [wallet.publicKey, 'alice', 'Grüße, 世界']) {
      const signature = wallet.signMessage(text);
      expect(await tool('verify', wallet.publicKey, text, signature)).toBe('true');
      expect(await tool('verify', wallet.publicKey, `${text}!`, signature)).toBe('false');
    }
  });

  it('the encrypted archive', async () => {
    // AE-2 entries: no CRC is stored, whatever the entry's size
    const files = { 'notes.txt': utf8('notes\n'.repeat(100)), 'data.bin': Uint8Array.from({ length: 999 }, (_, i) => i & 0xff) };
    const body = {
      html: BODY,
      attachments: Object.entries(files).map(([filename, data]) => ({
        filename,
        content: toBase64(data),
        contentDisposition: 'attachment',
      })),
    };
    const password = PASSWORDS[7];
    const archive = join(dir, 'from-ts.zip');
    writeFileSync(archive, fromBase64(await createAndGetEncryptedZipBase64(body, password, (b) => b.html)));
    const out = join(dir, 'from-ts');
    await tool('unzip', password, archive, out);
    expect(readFileSync(join(out, 'email.html'), 'utf8')).toBe(BODY);
    for (const [name, data] of Object.entries(files)) expect(new Uint8Array(readFileSync(join(out, name)))).toEqual(data);
    await expect(tool('unzip', 'wrong', archive, join(dir, 'wrong'))).rejects.toThrow();
  });
});

describe('the C++ library writes, this client reads', () => {
  it('key-string and password texts', async () => {
    const key = generateSecretKey();
    expect(await decryptAES256CBC(await tool('encrypt-cbc', key, BODY), key)).toBe(BODY);
    for (const password of PASSWORDS) {
      expect(await decryptAES256P(await tool('encrypt-password', password, BODY), password), password).toBe(BODY);
    }
  });

  it('encrypted phrases', async () => {
    const encrypted = await tool('encrypt-phrase', ACCOUNT_PASSWORD, PHRASE);
    const unlocked = await getWallet(ACCOUNT_PASSWORD, encrypted);
    expect(unlocked.success && unlocked.wallet.publicKey).toBe((await generateWallet(PHRASE)).publicKey);
    expect((await getWallet('wrong password', encrypted)).success).toBe(false);
  });

  it('wrapped keys for every accepted public key form', async () => {
    const reader = await generateWallet(PHRASE);
    const uncompressed = toUncompressedPublicKey(reader.publicKey);
    const messageKey = generateSecretKey();
    for (const form of [reader.publicKey, uncompressed, `0x${uncompressed.slice(4)}`]) {
      const secret = await tool('encrypt-ecies', form, messageKey);
      expect(secret).toMatch(/^04[0-9a-f]{256}$/);
      expect(await decryptECIES(secret, reader.privateKey)).toBe(messageKey);
    }
    const encryptedPhrase = await encryptSeedPhrase(PHRASE, ACCOUNT_PASSWORD);
    const text = await tool('encrypt-cbc', messageKey, BODY);
    const secret = await tool('encrypt-ecies', reader.publicKey, messageKey);
    expect(await descryptMessage(text, ACCOUNT_PASSWORD, encryptedPhrase, secret)).toBe(BODY);
  });

  it('signatures, identical to ours', async () => {
    const wallet = await generateWallet(PHRASE);
    for (const text of [wallet.publicKey, 'alice', 'Grüße, 世界']) {
      const signature = await tool('sign', PHRASE, text);
      expect(signature).toBe(wallet.signMessage(text));
      expect(verifyPersonalMessage(wallet.publicKey, text, signature)).toBe(true);
    }
  });

  it('the encrypted archive, with the page first', async () => {
    const password = PASSWORDS[5];
    const attachment = join(dir, 'attachment.txt');
    writeFileSync(attachment, 'attached\n');
    const archive = join(dir, 'from-cpp.zip');
    await tool('zip', password, archive, BODY, `report.txt=${attachment}`);
    const reader = new ZipReader(new BlobReader(new Blob([readFileSync(archive)])), { useWebWorkers: false });
    const entries = await reader.getEntries();
    expect(entries.map((entry) => entry.filename)).toEqual(['email.html', 'report.txt']);
    const contents = await Promise.all(
      entries.map((entry) => (entry.directory ? null : entry.getData(new Uint8ArrayWriter(), { password }))),
    );
    expect(contents).toEqual([utf8(BODY), utf8('attached\n')]);
    expect(entries.every((entry) => entry.encrypted && !entry.zipCrypto)).toBe(true);
    await reader.close();
  });
});
