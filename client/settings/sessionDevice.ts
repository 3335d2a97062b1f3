// How a session's device reads in the sessions list, from its user agent.
import { UAParser } from 'ua-parser-js';

export type DeviceIcon = 'phone' | 'tablet' | 'laptop';

export interface DeviceDescription {
  name: string;
  application: string;
  icon: DeviceIcon;
}

const UNKNOWN = 'Unknown';

const join = (...parts: (string | undefined)[]) => parts.filter(Boolean).join(' ');

export function describeDevice(userAgent: string): DeviceDescription {
  if (!userAgent) return { name: UNKNOWN, application: UNKNOWN, icon: 'laptop' };
  const { browser, os, device } = new UAParser(userAgent).getResult();
  const name = device.vendor ? join(device.vendor, device.model) : join(os.name, os.version);
  return {
    name: name || UNKNOWN,
    application: browser.name ? join(browser.name, browser.major) : UNKNOWN,
    icon: device.type === 'mobile' ? 'phone' : device.type === 'tablet' ? 'tablet' : 'laptop',
  };
}
