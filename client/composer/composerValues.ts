// The composer's form record and the fixed texts and limits every composer shares.
import type { Attachment, MessageReference, Participant } from '../core/records';

export type ComposerAction = MessageReference['action'];
export type ComposerEncryption = 'a2a' | 'file' | 'password' | null;

export interface ComposerRecipient {
  address: string;
  name?: string | null;
}

export interface ComposerAttachment {
  filename: string;
  size: number;
  /** A data URL for added files, bare Base64 for files carried from a stored message. */
  content: string;
  contentDisposition: 'attachment' | 'inline';
  contentType: string;
  id: string;
  cid?: string;
}

export interface ComposerEncryptionValues {
  password?: string;
  hint?: string;
  expiration?: string;
  isShowCancelError?: boolean;
}

export interface ComposerValues {
  from?: Participant;
  to?: ComposerRecipient[];
  cc?: ComposerRecipient[];
  bcc?: ComposerRecipient[];
  isShowCc?: boolean;
  isShowBcc?: boolean;
  subject?: string;
  html?: string;
  blockquote?: string;
  openedBlockquote?: boolean;
  attachments?: ComposerAttachment[];
  isShakingAttachments?: boolean;
  encryption?: ComposerEncryption;
  encryptionValues?: ComposerEncryptionValues;
  onlyA2a?: boolean;
  reference?: MessageReference;
  replaceDraftId?: number;
  mailbox?: string;
  isDraft?: boolean;
  key?: string;
  isEncryptedContent?: boolean;
  isMobileInline?: boolean;
  focus?: boolean;
  toast?: boolean;
  captcha?: string;
  isLoading?: boolean;
  id?: string;
}

export const COMPOSER_ERRORS = {
  ATTACHMENTS: {
    SIZE: 'You exceeded the 25 MB attachment limit',
    LIMIT: 'You have exceeded the limit of 10 attachments',
    PASSWORD: 'You can only send encrypted messages without any attachment. Please remove it first.',
    TYPE: 'Unsupported attachment file format',
  },
  ENCRYPTED: {
    PASSWORD: 'Only Velmor Mail users may receive Velmor encrypted emails',
    EMAILS: 'Invalid address format',
    EXIST: 'Sending Failed. Recipients do not exist in Velmor Mail system.',
    CLOSED: 'Encryption was not set',
    TO: 'Add recipient to send',
  },
  AI: {
    TRANSCRIPTION: 'Transcription failed. Try again',
  },
} as const;

export const RECIPIENT_LIMIT = 50;
export const RECIPIENT_LIMIT_MESSAGE = 'Recipient limit 50 addresses exceeded';
export const EMPTY_FIELD_MESSAGE = 'This field cannot be empty';
export const AUTOSAVE_DELAY_MS = 1000;
export const SUGGESTION_DELAY_MS = 250;
export const ATTACHMENT_COUNT_LIMIT = 10;

export const COMPOSER_RECIPIENT_LABEL = { to: 'To:', cc: 'Cc:', bcc: 'Bcc:', from: '' } as const;
export type RecipientType = 'to' | 'cc' | 'bcc';

export const COMPOSER_INLINE_REFERENCE_OPTIONS: { label: ComposerAction; title: string }[] = [
  { label: 'reply', title: 'Reply' },
  { label: 'replyAll', title: 'Reply all' },
  { label: 'forward', title: 'Forward' },
];

/** Files of a stored message as composer attachments; inline pictures stay in the body. */
export function carriedAttachments(attachments: readonly Attachment[] | null | undefined): ComposerAttachment[] {
  return (attachments ?? [])
    .filter((attachment) => attachment.disposition !== 'inline')
    .map((attachment) => ({
      ...attachment,
      cid: attachment.cid ?? '',
      content: attachment.content ?? '',
      contentDisposition: attachment.disposition,
    }));
}
