// Built-in settings of the client. Values come from the build environment; the defaults are the
// embedded ones that make the product work on one machine.
const env = import.meta.env;

// A page loaded from the desktop host's own scheme has no service behind its origin: it talks to
// the local service instead.
const DESKTOP_SCHEME = 'velmor:';
const DESKTOP_SERVER_URL: string = env.VITE_DESKTOP_SERVER_URL ?? 'http://127.0.0.1:8080';

export const SERVER_BASE_URL: string =
  env.VITE_SERVER_BASE_URL ?? (globalThis.location?.protocol === DESKTOP_SCHEME ? DESKTOP_SERVER_URL : '');
export const APP_PRODUCTION_HOSTNAME: string = env.VITE_MAIL_DOMAIN ?? 'velmor.test';
export const DEFAULT_EMAIL_DOMAIN = `@${APP_PRODUCTION_HOSTNAME}`;
export const LANDING_URL: string = env.VITE_LANDING_URL ?? '/site';
export const APP_CDN: string = env.VITE_APP_CDN ?? '/cdn';
export const PHRASE_SALT: string = env.VITE_PHRASE_SALT ?? '$2a$10$VelmorMailPhraseSalt0u';
