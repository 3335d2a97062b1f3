// File types of attachments, their sizes as shown, and saving one to disk.

import type { FileType } from '../../kit/FileTypeIcon';

export type { FileType };

const EXTENSIONS: Record<Exclude<FileType, 'undefined'>, readonly string[]> = {
  video: ['mp4', 'mkv', 'avi', 'mov'],
  pdf: ['pdf'],
  image: ['png', 'jpeg', 'jpg', 'gif', 'bmp'],
  sound: ['mp3', 'wav', 'ogg', 'flac'],
  archive: ['zip', 'rar', '7z'],
  excel: ['xlsx', 'xls'],
  ppt: ['pptx', 'ppt'],
  word: ['docx', 'doc'],
  code: ['js', 'json', 'xml', 'csv', 'php', 'ts', 'tsx', 'script', 'java', 'cc'],
  txt: ['txt', 'rtf'],
  exe: ['exe'],
  dmg: ['dmg'],
};

const TYPE_OF_EXTENSION = new Map(
  Object.entries(EXTENSIONS).flatMap(([type, extensions]) => extensions.map((extension) => [extension, type as FileType])),
);

/** After the last dot, lower-cased; the whole name when it has no dot. */
export function fileExtension(filename: string): string {
  return filename.slice(filename.lastIndexOf('.') + 1).toLowerCase();
}

export function fileType(filename: string): FileType {
  return TYPE_OF_EXTENSION.get(fileExtension(filename)) ?? 'undefined';
}

/** The name without its extension. */
export function fileBaseName(filename: string): string {
  const dot = filename.lastIndexOf('.');
  return dot > 0 ? filename.slice(0, dot) : filename;
}

const UNITS: ReadonlyArray<[number, string]> = [
  [1e9, 'GB'],
  [1e6, 'MB'],
  [1e3, 'KB'],
];

/** Decimal units with two decimals; bytes below 1 000 and from 10^12 on. */
export function formatSize(bytes: number): string {
  if (bytes >= 1e3 && bytes < 1e12) {
    const [factor, unit] = UNITS.find(([factor]) => bytes >= factor)!;
    return `${(bytes / factor).toFixed(2)} ${unit}`;
  }
  return `${bytes} B`;
}

export function base64ToBytes(base64: string): Uint8Array<ArrayBuffer> {
  const binary = atob(base64);
  const bytes = new Uint8Array(binary.length);
  for (let index = 0; index < binary.length; index++) bytes[index] = binary.charCodeAt(index);
  return bytes;
}

/** Offers the attachment's bytes as a download under its own name, without a MIME type. */
export function saveAttachment(filename: string, content: string, doc: Document = document): void {
  const file = new File([base64ToBytes(content)], filename);
  const url = URL.createObjectURL(file);
  const link = doc.createElement('a');
  link.href = url;
  link.download = filename;
  link.style.display = 'none';
  doc.body.append(link);
  link.click();
  link.remove();
  // The download has taken the bytes by the next turn.
  setTimeout(() => URL.revokeObjectURL(url), 0);
}
