import { describe, expect, it } from 'vitest';
import { analyticsScriptUrl, contentSecurityPolicy, pushWorkerScript, readBuildSettings } from './settings';

describe('build settings', () => {
  it('leaves analytics off unless both host and site id are set', () => {
    const cases: Array<[Record<string, string>, string | null]> = [
      [{}, null],
      [{ VITE_ANALYTICS_HOST: 'https://stats.example' }, null],
      [{ VITE_ANALYTICS_WEBSITE_ID: '5f0c3e0a-1111-4222-8333-944444444444' }, null],
      [
        { VITE_ANALYTICS_HOST: 'https://stats.example', VITE_ANALYTICS_WEBSITE_ID: '5f0c3e0a-1111-4222-8333-944444444444' },
        'https://stats.example/script.js',
      ],
    ];
    for (const [env, expected] of cases) expect(analyticsScriptUrl(readBuildSettings(env))).toBe(expected);
  });

  it('allows scripts only from the own origin by default and adds the analytics origin when set', () => {
    const base = contentSecurityPolicy(readBuildSettings({}));
    expect(base).toContain("script-src 'self' 'wasm-unsafe-eval';");
    expect(base).not.toContain("'unsafe-eval'");
    for (const directive of ["object-src 'none'", "base-uri 'self'", "frame-ancestors 'none'"]) {
      expect(base).toContain(directive);
    }
    const withAnalytics = contentSecurityPolicy(
      readBuildSettings({ VITE_ANALYTICS_HOST: 'https://stats.example/x', VITE_ANALYTICS_WEBSITE_ID: 'id' }),
    );
    expect(withAnalytics).toContain("script-src 'self' 'wasm-unsafe-eval' https://stats.example;");
  });

  it('lets the page reach the local service from the desktop scheme, and a separately hosted one', () => {
    expect(contentSecurityPolicy(readBuildSettings({}))).toContain("connect-src 'self' http://127.0.0.1:8080;");
    const policy = contentSecurityPolicy(readBuildSettings({ VITE_SERVER_BASE_URL: 'https://api.example.org/base' }));
    expect(policy).toContain("connect-src 'self' https://api.example.org http://127.0.0.1:8080;");
  });
});

describe('outside services in the policy', () => {
  it('allows the measurement and push origins only when their settings are set', () => {
    const off = contentSecurityPolicy(readBuildSettings({}));
    expect(off).not.toContain('googletagmanager');
    expect(off).not.toContain('googleapis');
    const on = contentSecurityPolicy(
      readBuildSettings({ VITE_ANALYTICS_MEASUREMENT_ID: 'G-ABCDEFGH12', VITE_PUSH_API_KEY: 'k'.repeat(39) }),
    );
    expect(on).toContain('script-src \'self\' \'wasm-unsafe-eval\' https://www.googletagmanager.com;');
    expect(on).toMatch(/connect-src [^;]*https:\/\/\*\.google-analytics\.com/);
    expect(on).toMatch(/connect-src [^;]*https:\/\/fcmregistrations\.googleapis\.com/);
  });

  it('admits the captcha widget only when one of its site keys is set', () => {
    expect(contentSecurityPolicy(readBuildSettings({}))).not.toContain('hcaptcha');
    const on = contentSecurityPolicy(readBuildSettings({ VITE_HCAPTCHA_SITE_KEY_SEND: '10000000-ffff-ffff-ffff-000000000001' }));
    for (const directive of ['script-src', 'style-src', 'frame-src', 'connect-src']) {
      expect(on).toMatch(new RegExp(`${directive} [^;]*https://\\*\\.hcaptcha\\.com`));
    }
  });
});

describe('the push worker script', () => {
  it('carries the push project, the public address and the SDK version', () => {
    const template = 'const settings = self.__VELMOR_PUSH_SETTINGS__;';
    const settings = readBuildSettings({ VITE_PUSH_PROJECT_ID: 'velmor-push', VITE_APP_PUBLIC_URL: 'https://mail.example' });
    const script = pushWorkerScript(template, settings, '13.2.0');
    const filled = JSON.parse(script.slice('const settings = '.length, -1));
    expect(filled).toMatchObject({ config: { projectId: 'velmor-push', apiKey: '' }, publicUrl: 'https://mail.example', sdkVersion: '13.2.0' });
  });
});
