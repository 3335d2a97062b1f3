// Dates of the reader's sender header and details, in the account's time zone and time format.
import { tz } from '@date-fns/tz';
import { differenceInHours, differenceInMonths, format, formatDistanceStrict, isSameDay } from 'date-fns';
import { enUS } from 'date-fns/locale';

export interface DateSettings {
  /** "24h" or 12-hour; the reader treats anything but "24h" as 12-hour. */
  timeFormat?: string | null;
  /** IANA zone; the device's when absent. */
  timezone?: string | null;
}

const timePattern = (settings: DateSettings) => (settings.timeFormat === '24h' ? 'HH:mm' : 'p');

function inZone(date: Date, pattern: string, settings: DateSettings): string {
  return format(date, pattern, { locale: enUS, ...(settings.timezone ? { in: tz(settings.timezone) } : {}) });
}

/** "3 hours ago": the strict distance with its suffix. */
export function relativeTime(date: Date, now: Date): string {
  return formatDistanceStrict(date, now, { addSuffix: true, locale: enUS });
}

/** The expanded header's date on the desktop layout. */
export function formatMessageDate(value: string, settings: DateSettings, now = new Date()): string {
  const date = new Date(value);
  const full = inZone(date, `EEEE, d LLL u, ${timePattern(settings)}`, settings);
  if (differenceInMonths(now, date) >= 1) return full;
  if (differenceInHours(now, date) >= 24) return `${full} (${relativeTime(date, now)})`;
  return `${inZone(date, timePattern(settings), settings)} (${relativeTime(date, now)})`;
}

/** A collapsed entry's date (from `idate`): as expanded for today, else day, month and time. */
export function formatCollapsedDate(value: string, settings: DateSettings, isMobileLayout: boolean, now = new Date()): string {
  const date = new Date(value);
  if (isSameDay(date, now)) return isMobileLayout ? relativeTime(date, now) : formatMessageDate(value, settings, now);
  return inZone(date, `d MMM ${timePattern(settings)}`, settings);
}

/** "Time:" and "Expired:" rows of the details list. */
export function formatDetailsDate(value: string, settings: DateSettings): string {
  return inZone(new Date(value), `d MMMM y, ${timePattern(settings)}`, settings);
}
