// Constants shared across the client: routes, mailbox paths, limits, service paths, storage keys.
import { SERVER_BASE_URL } from './config';

export const APP_ROUTES = {
  AUTH: {
    BASE: '/auth',
    SIGN_IN: '/auth/sign-in',
    SIGN_UP: '/auth/sign-up',
    RECOVERY: '/auth/recovery',
    WELCOME: '/auth/welcome',
    DELETED: '/auth/deleted',
  },
  ENCRYPTED: (key: string) => `/encrypted-content/${key}`,
  MAILBOX: (mailbox: string) => `/mailbox/${mailbox}`,
  MESSAGE: (mailbox: string, id: string | number) => `/mailbox/${mailbox}/message/${id}`,
} as const;

/** Marker between an inline image's file name and its content id. */
export const CID_SEPARATOR = '-separator-9e620cf7-f606-4b04-b6da-95a61c35504a-';

/** Total size allowed for one composer's attachments (25 MiB). */
export const LIMIT_UPLOAD_ATTACHMENTS_BYTE = 26214400;

export const MAIN_MAILBOXES = ['inbox', 'sent', 'drafts', 'junk', 'trash'] as const;

export enum DEFAULT_MAILBOXES_PATH {
  INBOX = 'inbox',
  DRAFTS = 'drafts',
  JUNK = 'junk',
  SENT = 'sent',
  TRASH = 'trash',
}

export { SERVER_BASE_URL };
export const AI_BASE_URL = `${SERVER_BASE_URL}/aimlapi`;
export const API_VERSION = 'v1';

const v = (path: string) => `/${API_VERSION}${path}`;

export const API_URL = {
  USER: {
    GET_PROFILE: v('/users/profile'),
    PATCH_PROFILE: v('/users/profile'),
    DELETE_PROFILE: v('/users/profile'),
    TRACK_ACTIVITY: v('/users/activity'),
    PUT_DEVICE: v('/users/devices'),
  },
  MAILBOX: {
    GET_MAILBOXES: v('/mailboxes'),
    CREATE_MAILBOX: v('/mailboxes'),
    UPDATE_MAILBOX: (id: string) => v(`/mailboxes/${id}`),
    DELETE_MAILBOX: (id: string) => v(`/mailboxes/${id}`),
  },
  MESSAGE: {
    GET_MESSAGES: (mailbox: string) => v(`/mailboxes/${mailbox}/messages`),
    UPDATE_MESSAGES: v('/mailboxes/messages'),
    MOVE_MESSAGES: v('/mailboxes/messages'),
    GET_MESSAGE: (mailbox: string, id: string | number) => v(`/mailboxes/${mailbox}/messages/${id}`),
    DELETE_MESSAGE: (mailbox: string, id: string | number) => v(`/mailboxes/${mailbox}/messages/${id}`),
    SEND_MESSAGE: v('/messages/submit'),
    SEND_PASSWORD_MESSAGE: v('/messages/password-encrypted/submit'),
    SAVE_DRAFT: v('/messages/drafts/submit'),
    REPLY_PASSWORD_MESSAGE: v('/messages/password-encrypted/reply'),
    GET_ENCRYPTED_CONTENT: (key: string) => v(`/encrypted-content/${key}`),
  },
  THREADS: {
    GET_THREADS: (id: string) => v(`/threads/${id}`),
    PATCH_SEEN_THREAD: (id: string) => v(`/threads/${id}/seen`),
  },
  SUGGESTION_URL: {
    GET_SUGGESTIONS: v('/contacts/suggestions'),
  },
  ATTACHMENT: {
    GET_ATTACHMENT: (mailbox: string, message: string | number, file: string) =>
      v(`/mailboxes/${mailbox}/messages/${message}/attachments/${file}`),
  },
  ALIAS: {
    GET_ALIASES: v('/addresses'),
    CREATE_ALIAS: v('/addresses'),
    UPDATE_ALIAS: (id: string) => v(`/addresses/${id}`),
    DELETE_ALIAS: (id: string) => v(`/addresses/${id}`),
    GET_PUBLIC_KEY: (address: string) => v(`/addresses/public-key?address=${encodeURIComponent(address)}`),
  },
  AUTOREPLIES: {
    GET_AUTOREPLY: v('/autoreplies'),
    POST_AUTOREPLY: v('/autoreplies'),
  },
  AUTH: {
    SIGN_IN: v('/auth/sign-in'),
    SIGN_IN_SEED: v('/auth/sign-in-seed'),
    SIGN_UP: v('/auth/sign-up'),
    CHECK_USERNAME: v('/auth/sign-up/check'),
    POST_RECOVERY: v('/auth/recovery'),
    POST_2FA_TOTP: v('/auth/2fa/totp'),
    PUT_2FA_TOTP: v('/auth/2fa/totp'),
    DELETE_2FA_TOTP: v('/auth/2fa/totp'),
    GET_SESSIONS: v('/auth/sessions'),
    POST_LOGOUT: v('/auth/logout'),
    CAPTCHA_VERIFY: v('/auth/captcha/verify'),
  },
  PRODUCTS: {
    GET_USER_SUBSCRIPTIONS: v('/products/subscriptions'),
    CHECK_SHORT_ALIAS: v('/products/short-aliases/check'),
    GET_SHORT_ALIAS_PRICES: v('/products/short-aliases/pricing'),
    RESERVE_SHORT_ALIAS: v('/products/short-aliases/reserve'),
  },
} as const;

export const AI_API_URL = {
  VOICE_TO_TEXT: {
    POST_VOICE: v('/stt/create'),
    GET_TEXT: (id: string) => v(`/stt/${id}`),
  },
} as const;

/** Names of the three persisted session values (cookie and local storage). */
export const COOKIE_CLIENT_TOKEN_NAME = 'velmor-token';
export const COOKIE_CLIENT_ENCRYPTED_SEED_PHRASES = 'velmor-phrases';
export const COOKIE_CLIENT_SESSION_ID = 'velmor-session-id';

/** The client's other local-storage keys. */
export const STORAGE_KEYS = {
  HIDDEN_ALIASES: 'velmor-hidden-aliases',
  TOOLBAR: 'velmor-toolbar',
  HISTORY_SUGGESTIONS: 'velmor-history-suggestions',
  DISMISSED_ADDRESS: (addressId: string) => `${addressId}-dismissed`,
} as const;

export const TOO_MANY_REQUESTS_TEXT = 'Too many requests. Try again later';

/** Message texts of the composer; the speech-to-text failure is the one the core carries. */
export const COMPOSER_ERRORS = {
  AI: {
    TRANSCRIPTION: 'Transcription failed. Try again',
  },
} as const;

export const MAILBOX_POLL_INTERVAL_MS = 10_000;
