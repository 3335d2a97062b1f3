// Dates of the sessions list, in the account's time zone.
import { tz } from '@date-fns/tz';
import { format } from 'date-fns';
import type { TimeFormat } from '../core/records';

export interface ActivityTime {
  /** Day, month number and year: "07.3.26". */
  date: string;
  /** "at 09:05", or "at 9:05 AM" for the 12-hour format. */
  time: string;
}

/** The browser's zone, used while the profile has none. */
export function browserTimeZone(): string {
  return Intl.DateTimeFormat().resolvedOptions().timeZone;
}

/** Null when the session has no activity time or it cannot be read. */
export function formatActivityTime(
  lastActivity: string | null | undefined,
  timeZone: string | null | undefined,
  timeFormat: TimeFormat | null | undefined,
): ActivityTime | null {
  if (!lastActivity) return null;
  const when = new Date(lastActivity);
  if (Number.isNaN(when.getTime())) return null;
  const show = (zoneName: string): ActivityTime => {
    const zone = { in: tz(zoneName) };
    return {
      date: format(when, 'dd.L.yy', zone),
      time: `at ${format(when, timeFormat === '24h' ? 'HH:mm' : 'p', zone)}`,
    };
  };
  try {
    return show(timeZone || browserTimeZone());
  } catch {
    // a zone name this browser does not know
    return show(browserTimeZone());
  }
}
