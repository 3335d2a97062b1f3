import { describe, expect, it } from 'vitest';
import { describeDevice } from './sessionDevice';

const UA = {
  chromeLinux: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0.6478.126 Safari/537.36',
  firefoxWindows: 'Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:128.0) Gecko/20100101 Firefox/128.0',
  safariMac:
    'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5 Safari/605.1.15',
  iphone:
    'Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1',
  ipad: 'Mozilla/5.0 (iPad; CPU OS 16_6 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/16.6 Mobile/15E148 Safari/604.1',
  pixel:
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0.6478.122 Mobile Safari/537.36',
  tool: 'curl/8.5.0',
};

describe('describeDevice', () => {
  it.each([
    // without a known vendor the system names the device
    [UA.chromeLinux, { name: 'Linux', application: 'Chrome 126', icon: 'laptop' }],
    [UA.firefoxWindows, { name: 'Windows 10', application: 'Firefox 128', icon: 'laptop' }],
    // a known vendor names it with the model
    [UA.safariMac, { name: 'Apple Macintosh', application: 'Safari 17', icon: 'laptop' }],
    [UA.iphone, { name: 'Apple iPhone', application: 'Mobile Safari 17', icon: 'phone' }],
    [UA.ipad, { name: 'Apple iPad', application: 'Mobile Safari 16', icon: 'tablet' }],
    [UA.pixel, { name: 'Google Pixel 8', application: 'Chrome 126', icon: 'phone' }],
    // nothing recognisable; an empty agent must not fall back to this browser's own
    [UA.tool, { name: 'Unknown', application: 'Unknown', icon: 'laptop' }],
    ['', { name: 'Unknown', application: 'Unknown', icon: 'laptop' }],
  ])('%s', (userAgent, expected) => {
    expect(describeDevice(userAgent)).toEqual(expected);
  });
});
