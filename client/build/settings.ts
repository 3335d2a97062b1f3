// Settings of the client that both its build (page, policy, push worker) and its runtime
// (client/core/config.ts, through import.meta.env) read: one place for their names and defaults.

export interface PushProjectConfig {
  apiKey: string;
  authDomain: string;
  projectId: string;
  storageBucket: string;
  messagingSenderId: string;
  appId: string;
  measurementId: string;
}

export interface BuildSettings {
  serverBaseUrl: string;
  /** The service a page loaded from the desktop host's own scheme talks to. */
  desktopServerUrl: string;
  analyticsHost: string;
  analyticsWebsiteId: string;
  /** Page-view hits of the signed-out pages. */
  analyticsMeasurementId: string;
  /** The push project as the worker script needs it; empty values leave push off. */
  push: PushProjectConfig;
  /** The web client's public address, the base of notification targets. */
  appPublicUrl: string;
  /** Invisible-captcha site keys; an empty key switches the captcha of that screen off. */
  captchaSiteKeys: { alias: string; send: string; signUp: string };
}

export function readBuildSettings(env: Record<string, string | undefined>): BuildSettings {
  return {
    serverBaseUrl: env.VITE_SERVER_BASE_URL ?? '',
    desktopServerUrl: env.VITE_DESKTOP_SERVER_URL ?? 'http://127.0.0.1:8080',
    analyticsHost: env.VITE_ANALYTICS_HOST ?? '',
    analyticsWebsiteId: env.VITE_ANALYTICS_WEBSITE_ID ?? '',
    analyticsMeasurementId: env.VITE_ANALYTICS_MEASUREMENT_ID ?? '',
    push: {
      apiKey: env.VITE_PUSH_API_KEY ?? '',
      authDomain: env.VITE_PUSH_AUTH_DOMAIN ?? '',
      projectId: env.VITE_PUSH_PROJECT_ID ?? '',
      storageBucket: env.VITE_PUSH_STORAGE_BUCKET ?? '',
      messagingSenderId: env.VITE_PUSH_SENDER_ID ?? '',
      appId: env.VITE_PUSH_APP_ID ?? '',
      measurementId: env.VITE_PUSH_MEASUREMENT_ID ?? '',
    },
    appPublicUrl: env.VITE_APP_PUBLIC_URL ?? '',
    captchaSiteKeys: {
      alias: env.VITE_HCAPTCHA_SITE_KEY_ALIAS ?? '',
      send: env.VITE_HCAPTCHA_SITE_KEY_SEND ?? '',
      signUp: env.VITE_HCAPTCHA_SITE_KEY_SIGN_UP ?? '',
    },
  };
}

// Outside services the page talks to once their settings are set.
const MEASUREMENT_SCRIPT_ORIGIN = 'https://www.googletagmanager.com';
const MEASUREMENT_COLLECT_ORIGINS = ['https://*.google-analytics.com', 'https://*.analytics.google.com'];
const CAPTCHA_ORIGINS = ['https://hcaptcha.com', 'https://*.hcaptcha.com'];
const PUSH_SERVICE_ORIGINS = ['https://firebaseinstallations.googleapis.com', 'https://fcmregistrations.googleapis.com'];

/** The worker script with its settings filled in. */
export function pushWorkerScript(template: string, settings: BuildSettings, sdkVersion: string): string {
  const filled = { config: settings.push, publicUrl: settings.appPublicUrl, sdkVersion };
  return template.replace('self.__VELMOR_PUSH_SETTINGS__', JSON.stringify(filled));
}

/** The page-view counter is loaded only when both its host and its site id are set. */
export function analyticsScriptUrl(settings: BuildSettings): string | null {
  if (!settings.analyticsHost || !settings.analyticsWebsiteId) return null;
  return new URL('/script.js', settings.analyticsHost).href;
}

function originOf(url: string): string | null {
  try {
    return new URL(url).origin;
  } catch {
    return null;
  }
}

/**
 * The Content-Security-Policy sent with the page by the server and the desktop host.
 * Scripts come only from the page's own origin (plus the analytics host when configured);
 * message HTML is hostile, and this is the wall behind the sanitiser.
 */
export function contentSecurityPolicy(settings: BuildSettings): string {
  // 'wasm-unsafe-eval' lets the curve library compile its WebAssembly; it allows no JavaScript eval.
  const scriptOrigins = ["'self'", "'wasm-unsafe-eval'"];
  const analytics = analyticsScriptUrl(settings);
  if (analytics) scriptOrigins.push(originOf(analytics)!);
  if (settings.analyticsMeasurementId) scriptOrigins.push(MEASUREMENT_SCRIPT_ORIGIN);
  const connectOrigins = ["'self'"];
  for (const url of [settings.serverBaseUrl, settings.desktopServerUrl]) {
    const origin = originOf(url);
    if (origin && !connectOrigins.includes(origin)) connectOrigins.push(origin);
  }
  if (analytics) connectOrigins.push(originOf(analytics)!);
  if (settings.analyticsMeasurementId) connectOrigins.push(...MEASUREMENT_COLLECT_ORIGINS);
  if (settings.push.apiKey) connectOrigins.push(...PUSH_SERVICE_ORIGINS);
  // The captcha widget loads its script, frame and styles from its own origins.
  const captcha = Object.values(settings.captchaSiteKeys).some(Boolean) ? CAPTCHA_ORIGINS : [];
  scriptOrigins.push(...captcha);
  connectOrigins.push(...captcha);
  return [
    "default-src 'self'",
    `script-src ${scriptOrigins.join(' ')}`,
    // Message bodies carry inline style attributes and remote or embedded pictures.
    ["style-src 'self' 'unsafe-inline'", ...captcha].join(' '),
    // PDF attachments open in sandboxed frames from data: addresses.
    ["frame-src 'self' data:", ...captcha].join(' '),
    "img-src 'self' data: blob: https: http:",
    "font-src 'self' data:",
    `connect-src ${connectOrigins.join(' ')}`,
    "worker-src 'self' blob:",
    "object-src 'none'",
    "base-uri 'self'",
    "frame-ancestors 'none'",
  ].join('; ');
}
