// The layout class, decided once at load from the user agent; resizing never switches it.
import { UAParser } from 'ua-parser-js';

export function isMobileDevice(userAgent: string, platform = '', maxTouchPoints = 0): boolean {
  const type = new UAParser(userAgent).getDevice().type;
  if (type === 'mobile' || type === 'tablet') return true;
  // iPads ask for desktop pages by default and report a Mac.
  return platform === 'MacIntel' && maxTouchPoints > 1;
}

export const isMobile: boolean =
  typeof navigator !== 'undefined' && isMobileDevice(navigator.userAgent, navigator.platform, navigator.maxTouchPoints);
