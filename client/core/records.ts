// JSON records exchanged with the mail service. Dates are ISO 8601 texts; message ids are numbers;
// every other id is an opaque text. Optional fields may also arrive as null, and fields beyond these
// are kept when a record is stored or sent back whole.

type Optional<T> = T | null | undefined;

export interface Participant {
  address: string;
  name?: Optional<string>;
  /** End-to-end messages the client sends: the message key encrypted for this party. */
  secret?: Optional<string>;
}

export interface MailboxPosition {
  index: number;
  /** A mailbox id or the marker "expand". */
  id: string;
}

export type TimeFormat = '12h' | '24h';

export interface Profile {
  address: string;
  username: string;
  name: string;
  timezone?: Optional<string>;
  timezoneAuto: boolean;
  timeFormat: TimeFormat;
  hiddenAliases: string[];
  mailboxPositions?: Optional<MailboxPosition[]>;
  required2fa: boolean;
  authenticatorApp?: Optional<string>;
  [extra: string]: unknown;
}

export type ProfileUpdate = Partial<
  Pick<Profile, 'name' | 'timeFormat' | 'timezoneAuto' | 'timezone' | 'authenticatorApp' | 'hiddenAliases' | 'mailboxPositions'>
>;

export interface SignInAnswer {
  accessToken: string;
  encryptedSeedPhrase: string;
  sessionId: string;
}

export interface Mailbox {
  id: string;
  path: string;
  name: string;
  total: number;
  unseen: number;
  [extra: string]: unknown;
}

export interface MailboxListAnswer {
  results: Mailbox[];
}

export interface Attachment {
  id: string;
  filename: string;
  contentType: string;
  size: number;
  disposition: 'attachment' | 'inline';
  cid?: Optional<string>;
  /** Base64 of the file's bytes, filled by the client after download. */
  content?: string;
}

export type EncryptionType = 'a2a' | 'password' | 'file';

export interface EncryptedContentRef {
  key: string;
  expiredAt: string;
  hint: string;
}

export interface MessageRef {
  id: number;
  mailbox: string;
}

export interface Message {
  id: number;
  mailbox: string;
  thread: string;
  threadSize?: Optional<number>;
  from: Participant;
  to?: Optional<Participant[]>;
  cc?: Optional<Participant[]>;
  bcc?: Optional<Participant[]>;
  subject: string;
  intro?: Optional<string>;
  date: string;
  idate: string;
  seen: boolean;
  flagged: boolean;
  attachments?: Optional<Attachment[]>;
  /** A list is shown joined. */
  html?: Optional<string | string[]>;
  text?: Optional<string>;
  encrypted?: Optional<boolean>;
  encryptionType?: Optional<EncryptionType>;
  secret?: Optional<string>;
  encryptedContent?: Optional<EncryptedContentRef>;
  expiredAt?: Optional<string>;
  draftReference?: Optional<MessageRef>;
  /** Id of the account Address that received the message. */
  address?: Optional<string>;
  /** Client only: which inline composer is open under the message. */
  composer?: 'reply' | 'replyAll' | 'forward';
  [extra: string]: unknown;
}

export interface MessageListAnswer {
  total: number;
  results: Message[];
  success?: boolean;
  nextCursor?: Optional<string>;
}

export interface ThreadAnswer {
  results: Message[];
}

export interface Subscription {
  ended: string;
  [extra: string]: unknown;
}

export interface Address {
  id: string;
  address: string;
  name?: Optional<string>;
  note?: Optional<string>;
  active: boolean;
  main: boolean;
  subscription?: Optional<Subscription>;
  [extra: string]: unknown;
}

export interface AddressListAnswer {
  results: Address[];
}

export interface Session {
  id: string;
  userAgent: string;
  lastActivity?: Optional<string>;
  location?: Optional<{ country?: Optional<string> }>;
}

export interface SessionListAnswer {
  sessions: Session[];
}

export interface Autoreply {
  enabled: boolean;
  start: string;
  end: string | null;
  addresses: string[];
  subject: string;
  html: string;
  [extra: string]: unknown;
}

export interface ContactSuggestion {
  address: string;
  name?: Optional<string>;
}

export interface SuggestionAnswer {
  results: ContactSuggestion[];
}

export interface PublicKeyAnswer {
  publicKey: string;
}

export interface TwoFactorSetupAnswer {
  qrcode: string;
  secret: string;
}

export interface MoveAnswer {
  success: boolean;
  messages: { destUid: number; destMailbox: string }[];
}

export interface SubmitAnswer {
  id: number;
  mailbox: string;
}

export interface EncryptedContentAnswer {
  content: string;
  hint: string;
}

export interface ReservationAnswer {
  success: boolean;
  url: string;
}

export interface ErrorAnswer {
  error?: string;
  code?: string;
  message?: string;
}

export interface OutgoingAttachment {
  filename: string;
  /** Base64 without the data-address prefix. */
  content: string;
  contentDisposition: 'attachment' | 'inline';
  cid?: string;
  contentType: string;
  size: number;
}

export interface MessageReference {
  action: 'reply' | 'replyAll' | 'forward';
  mailbox: string;
  id: number;
}

export interface OutgoingMessage {
  from: Participant;
  to?: Participant[];
  cc: Participant[];
  bcc: Participant[];
  subject: string;
  html: string;
  text?: string;
  encrypted?: boolean;
  encryptionType?: 'a2a' | 'file';
  attachments: OutgoingAttachment[];
  captcha: string;
  reference?: MessageReference;
  isDraft?: boolean;
  replaceDraftId?: number;
}

interface PasswordMessageRecord {
  captcha: string;
  reference?: MessageReference;
  from: Participant;
  to?: Participant[];
  cc: Participant[];
  bcc: Participant[];
  expiredAt: string;
  hint: string;
  html: [string];
  date: string;
  subject: string;
  attachments: [];
}

/** `text` holds the same record, without `text`, as JSON encrypted under the message password. */
export interface PasswordMessageBody extends PasswordMessageRecord {
  text: string;
}

export interface AliasCreation {
  name: string;
  username: string;
  publicKey: string;
  derivePath: number;
  captcha: string;
}

export interface ShortAddressReservation {
  name: string;
  username: string;
  publicKey: string;
  derivePath: number;
  priceId: string;
  successUrl: string;
  cancelUrl: string;
}

export interface DeviceRegistration {
  deviceId: string;
  token: string;
  platform: 'web';
  notifications: { enabled: true };
}

export interface PasswordChange {
  username: string;
  newPassword: string;
  encryptedSeedPhrase: string;
  signature: string;
}

export interface BatchEntry {
  mailbox: string;
  uid: number;
}

export interface MessageChange {
  batch?: BatchEntry[];
  threads?: string[];
  seen?: boolean;
  flagged?: boolean;
  detachDraftReference?: boolean;
}

export type MessageMove = { destination: string } & ({ batch: BatchEntry[] } | { threads: string[] });
