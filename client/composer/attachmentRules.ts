// Which files a composer takes, and the limits of one message's attachments.
import { LIMIT_UPLOAD_ATTACHMENTS_BYTE } from '../core/constants';
import { ATTACHMENT_COUNT_LIMIT, COMPOSER_ERRORS, type ComposerAttachment } from './composerValues';

export const SUPPORTED_ATTACHMENT_FILETYPES = [
  'txt', 'rtf', 'doc', 'docx', 'xlsx', 'xls', 'ppt', 'pptx', 'pdf', 'jpeg', 'jpg', 'png', 'gif', 'bmp', 'mp3',
  'ogg', 'flac', 'wav', 'mp4', 'mov', 'avi', 'zip', 'rar', '7z', 'csv', 'xml', 'json', 'svg', 'webp',
];

export function isSupportedFile(name: string): boolean {
  const dot = name.lastIndexOf('.');
  return dot !== -1 && SUPPORTED_ATTACHMENT_FILETYPES.includes(name.slice(dot + 1).toLowerCase());
}

export interface UploadCheck<F> {
  accepted: F[];
  /** Error texts to show, in order. */
  errors: string[];
}

/** Type filter first (the rest goes on), then size and count over the whole list (nothing is added). */
export function checkUpload<F extends { name: string; size: number }>(
  files: readonly F[],
  current: readonly Pick<ComposerAttachment, 'size'>[],
): UploadCheck<F> {
  const supported = files.filter((file) => isSupportedFile(file.name));
  const errors: string[] = supported.length < files.length ? [COMPOSER_ERRORS.ATTACHMENTS.TYPE] : [];
  const total = [...current, ...supported].reduce((sum, entry) => sum + entry.size, 0);
  if (total > LIMIT_UPLOAD_ATTACHMENTS_BYTE) return { accepted: [], errors: [...errors, COMPOSER_ERRORS.ATTACHMENTS.SIZE] };
  if (current.length + supported.length > ATTACHMENT_COUNT_LIMIT) {
    return { accepted: [], errors: [...errors, COMPOSER_ERRORS.ATTACHMENTS.LIMIT] };
  }
  return { accepted: supported, errors };
}
