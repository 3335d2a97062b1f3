// Text helpers shared by many screens.
import { APP_PRODUCTION_HOSTNAME } from './config';

/** The part before the first at sign, or the whole text when there is none. */
export function removeDomenFromAddress(address: string): string {
  const at = address.indexOf('@');
  return at === -1 ? address : address.slice(0, at);
}

const DOMAIN_PATTERN = /@([A-Za-z0-9.-]+\.[A-Za-z]{2,})/;

/** The domain after the at sign, or "" when the address has none that looks like a domain. */
export function getDomenFromAddress(address: string): string {
  return DOMAIN_PATTERN.exec(address)?.[1] ?? '';
}

/** An address on the service's own mail domain. */
export function isExistVelmorHost(address: string): boolean {
  const domain = getDomenFromAddress(address);
  return domain !== '' && domain.includes(APP_PRODUCTION_HOSTNAME);
}

const graphemes = new Intl.Segmenter(undefined, { granularity: 'grapheme' });

/** The first user-perceived character (a whole emoji or accented letter), or "". */
export function getFirstCharacter(text: string | null | undefined): string {
  if (!text) return '';
  for (const { segment } of graphemes.segment(text)) return segment;
  return '';
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  if (value === null || typeof value !== 'object') return false;
  const proto = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

/** Every text in the value trimmed: texts, list elements and plain-object fields, recursively. */
export function trimStrings<T>(value: T): T {
  if (typeof value === 'string') return value.trim() as T;
  if (Array.isArray(value)) return value.map((item) => trimStrings(item)) as T;
  if (isPlainObject(value)) {
    return Object.fromEntries(Object.entries(value).map(([key, item]) => [key, trimStrings(item)])) as T;
  }
  return value;
}

export function getDaysPeriodText(n?: number | null): string {
  return n === 1 || n === undefined || n === null ? '1 day' : `${n} days`;
}
