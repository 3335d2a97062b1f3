// Built-in settings of the client. Values come from the build environment; the defaults are the
// embedded ones that make the product work on one machine. An empty outside-service setting switches
// that service off: its adapter does nothing and the rest of the client works without it.
import { readBuildSettings, type PushProjectConfig } from '../build/settings';

const env = import.meta.env;
const shared = readBuildSettings(env);

// A page loaded from the desktop host's own scheme has no service behind its origin: it talks to
// the local service instead.
const DESKTOP_SCHEME = 'velmor:';

export const SERVER_BASE_URL: string =
  shared.serverBaseUrl || (globalThis.location?.protocol === DESKTOP_SCHEME ? shared.desktopServerUrl : '');
export const APP_PRODUCTION_HOSTNAME: string = env.VITE_MAIL_DOMAIN ?? 'velmor.test';
export const DEFAULT_EMAIL_DOMAIN = `@${APP_PRODUCTION_HOSTNAME}`;
export const LANDING_URL: string = env.VITE_LANDING_URL ?? '/site';
export const APP_CDN: string = env.VITE_APP_CDN ?? '/cdn';
export const PHRASE_SALT: string = env.VITE_PHRASE_SALT ?? '$2a$10$VelmorMailPhraseSalt0u';

/** The web client's public address (links for outside use put "/app" and the route after it). */
export const APP_PUBLIC_URL: string = shared.appPublicUrl || (globalThis.location?.origin ?? '');

/** Invisible-captcha site keys; empty keys mean no captcha and the token "". */
export const HCAPTCHA_SITE_KEYS = {
  ALIAS: shared.captchaSiteKeys.alias,
  SEND: shared.captchaSiteKeys.send,
  SIGN_UP: shared.captchaSiteKeys.signUp,
} as const;

/** Push-messaging project; push is off unless the key, project, sender, app id and VAPID key are all set. */
export const PUSH_PROJECT_CONFIG: PushProjectConfig = shared.push;
export const PUSH_VAPID_KEY: string = env.VITE_PUSH_VAPID_KEY ?? '';
export const PUSH_ENABLED = Boolean(
  PUSH_PROJECT_CONFIG.apiKey &&
    PUSH_PROJECT_CONFIG.projectId &&
    PUSH_PROJECT_CONFIG.messagingSenderId &&
    PUSH_PROJECT_CONFIG.appId &&
    PUSH_VAPID_KEY,
);

/** Measurement id of the signed-out pages' analytics; empty sends no hits. */
export const ANALYTICS_MEASUREMENT_ID: string = shared.analyticsMeasurementId;

/** IP-location service of the sessions screen; empty shows "Location unavailable". */
export const IP_LOCATION_URL: string = env.VITE_IP_LOCATION_URL ?? '';
