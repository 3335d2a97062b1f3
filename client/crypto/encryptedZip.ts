// The password-protected archive of a message sent "as file": WinZip AES-256, deflated entries,
// "email.html" first, then each attachment of disposition "attachment" under its file name.
import { Uint8ArrayReader, Uint8ArrayWriter, ZipWriter } from '@zip.js/zip.js';
import { fromBase64, toBase64, utf8 } from './encoding.ts';

export const ENCRYPTED_ZIP_FILENAME = 'Encrypted file.zip';
export const ENCRYPTED_ZIP_HTML_ENTRY = 'email.html';

export interface ZipAttachment {
  filename: string;
  /** Base64 without a data-URL prefix. */
  content: string;
  contentDisposition: 'attachment' | 'inline' | string;
}

export interface ZipBody {
  html?: string;
  attachments?: readonly ZipAttachment[];
}

/** "name.ext", "name (2).ext", … so that attachments sharing a file name all get an entry. */
function uniqueName(name: string, taken: Set<string>): string {
  const base = name || 'attachment';
  const dot = base.lastIndexOf('.');
  const [stem, extension] = dot > 0 ? [base.slice(0, dot), base.slice(dot)] : [base, ''];
  let candidate = base;
  for (let n = 2; taken.has(candidate.toLowerCase()); n++) candidate = `${stem} (${n})${extension}`;
  taken.add(candidate.toLowerCase());
  return candidate;
}

/**
 * Builds the archive and returns it as base64 (no data-URL prefix). `renderEmailHtml` gives the
 * page stored as "email.html"; inline images are left out.
 * Entries are AE-2 (no plaintext CRC stored). 7-Zip reads at most 99 bytes of a WinZip AES password,
 * so it cannot open archives whose password is longer than that in UTF-8.
 */
export async function createAndGetEncryptedZipBase64<T extends ZipBody>(
  body: T,
  password: string,
  renderEmailHtml: (body: T) => string,
): Promise<string> {
  if (!password) throw new Error('The archive needs a password');
  const writer = new ZipWriter(new Uint8ArrayWriter(), {
    password,
    encryptionStrength: 3,
    level: 6,
    useWebWorkers: false,
  });
  const taken = new Set<string>([ENCRYPTED_ZIP_HTML_ENTRY]);
  const entries: [string, Uint8Array][] = [[ENCRYPTED_ZIP_HTML_ENTRY, utf8(renderEmailHtml(body))]];
  for (const attachment of body.attachments ?? []) {
    if (attachment.contentDisposition !== 'attachment') continue;
    entries.push([uniqueName(attachment.filename, taken), fromBase64(attachment.content)]);
  }
  for (const [name, data] of entries) {
    const entry = await writer.add(name, new Uint8ArrayReader(data));
    if (entry.compressionMethod === 0 && data.length > 0) throw new Error('Deflate is not available');
  }
  return toBase64(await writer.close());
}
