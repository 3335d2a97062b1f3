// Built-in settings of the client. Values come from the build environment; the defaults are the
// embedded ones that make the product work on one machine.
const env = import.meta.env;

export const SERVER_BASE_URL: string = env.VITE_SERVER_BASE_URL ?? '';
export const APP_PRODUCTION_HOSTNAME: string = env.VITE_MAIL_DOMAIN ?? 'velmor.test';
export const DEFAULT_EMAIL_DOMAIN = `@${APP_PRODUCTION_HOSTNAME}`;
export const LANDING_URL: string = env.VITE_LANDING_URL ?? '/site';
export const APP_CDN: string = env.VITE_APP_CDN ?? '/cdn';
