// Build-time settings of the client, read from the environment with the embedded defaults.
// The runtime module client/core/config.ts sees the same values through import.meta.env.

export interface BuildSettings {
  serverBaseUrl: string;
  /** The service a page loaded from the desktop host's own scheme talks to. */
  desktopServerUrl: string;
  analyticsHost: string;
  analyticsWebsiteId: string;
}

export function readBuildSettings(env: Record<string, string | undefined>): BuildSettings {
  return {
    serverBaseUrl: env.VITE_SERVER_BASE_URL ?? '',
    desktopServerUrl: env.VITE_DESKTOP_SERVER_URL ?? 'http://127.0.0.1:8080',
    analyticsHost: env.VITE_ANALYTICS_HOST ?? '',
    analyticsWebsiteId: env.VITE_ANALYTICS_WEBSITE_ID ?? '',
  };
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
  const connectOrigins = ["'self'"];
  for (const url of [settings.serverBaseUrl, settings.desktopServerUrl]) {
    const origin = originOf(url);
    if (origin && !connectOrigins.includes(origin)) connectOrigins.push(origin);
  }
  if (analytics) connectOrigins.push(originOf(analytics)!);
  return [
    "default-src 'self'",
    `script-src ${scriptOrigins.join(' ')}`,
    // Message bodies carry inline style attributes and remote or embedded pictures.
    "style-src 'self' 'unsafe-inline'",
    "img-src 'self' data: blob: https: http:",
    "font-src 'self' data:",
    `connect-src ${connectOrigins.join(' ')}`,
    "worker-src 'self' blob:",
    "object-src 'none'",
    "base-uri 'self'",
    "frame-ancestors 'none'",
  ].join('; ');
}
