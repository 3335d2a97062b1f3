// Expiry of a password-protected message. Times are wall-clock times in the account's zone, in
// 15-minute steps; the earliest allowed moment is 15 minutes from now.
import { TZDate } from '@date-fns/tz';
import { addDays, addMinutes, format } from 'date-fns';

export const EXPIRY_STEP_MINUTES = 15;
export const DEFAULT_EXPIRY_DAYS = 28;
/** How often an open dialog checks its expiry against the clock. */
export const EXPIRY_RECHECK_MS = 30_000;

const STEP_MS = EXPIRY_STEP_MINUTES * 60_000;

/** A calendar day; `month` counts from 0 as in Date. */
export interface Day {
  year: number;
  month: number;
  day: number;
}

const earliestMoment = (now: Date) => now.getTime() + STEP_MS;

function wallClock(instant: number | Date, zone: string): TZDate {
  return new TZDate(typeof instant === 'number' ? instant : instant.getTime(), zone);
}

/** The first step at or after now + 15 minutes. */
export function firstAllowedStep(now: Date, zone: string): TZDate {
  const earliest = wallClock(earliestMoment(now), zone);
  const minutes = earliest.getHours() * 60 + earliest.getMinutes();
  const isOnStep = minutes % EXPIRY_STEP_MINUTES === 0 && earliest.getSeconds() === 0 && earliest.getMilliseconds() === 0;
  const rounded = new TZDate(earliest.getFullYear(), earliest.getMonth(), earliest.getDate(), 0, 0, 0, zone);
  return addMinutes(rounded, isOnStep ? minutes : (Math.floor(minutes / EXPIRY_STEP_MINUTES) + 1) * EXPIRY_STEP_MINUTES);
}

export function defaultExpiry(now: Date, zone: string): TZDate {
  return addDays(firstAllowedStep(now, zone), DEFAULT_EXPIRY_DAYS);
}

/** An expiry not later than now + 15 minutes gives way to the first allowed step. */
export function keepAllowed(expiry: TZDate, now: Date, zone: string): TZDate {
  return expiry.getTime() <= earliestMoment(now) ? firstAllowedStep(now, zone) : expiry;
}

/** A stored expiry (ISO 8601) read in the account's zone; empty or unreadable gives the default. */
export function expiryFromValue(value: string | undefined, now: Date, zone: string): TZDate {
  const instant = value ? Date.parse(value) : NaN;
  return Number.isFinite(instant) ? keepAllowed(wallClock(instant, zone), now, zone) : defaultExpiry(now, zone);
}

/** Another day at the same time of day, kept allowed. */
export function withDay(expiry: TZDate, { year, month, day }: Day, now: Date, zone: string): TZDate {
  const moved = new TZDate(year, month, day, expiry.getHours(), expiry.getMinutes(), 0, zone);
  return keepAllowed(moved, now, zone);
}

/** The same day at another step ("HH:mm"). */
export function withTime(expiry: TZDate, time: string, zone: string): TZDate {
  const [hours, minutes] = time.split(':').map(Number);
  return new TZDate(expiry.getFullYear(), expiry.getMonth(), expiry.getDate(), hours, minutes, 0, zone);
}

export const dayOf = (date: Date): Day => ({ year: date.getFullYear(), month: date.getMonth(), day: date.getDate() });

/** The steps of a day ("HH:mm"); today offers only those at or after now + 15 minutes. */
export function timeSteps({ year, month, day }: Day, now: Date, zone: string): string[] {
  const steps: string[] = [];
  for (let minutes = 0; minutes < 24 * 60; minutes += EXPIRY_STEP_MINUTES) {
    const step = new TZDate(year, month, day, Math.floor(minutes / 60), minutes % 60, 0, zone);
    // A step that daylight saving skips lands on another wall-clock time: leave it out.
    if (step.getHours() * 60 + step.getMinutes() !== minutes) continue;
    if (step.getTime() >= earliestMoment(now)) steps.push(format(step, 'HH:mm'));
  }
  return steps;
}

/** Today in the account's zone. */
export const today = (now: Date, zone: string): Day => dayOf(wallClock(now, zone));

const isSameDay = (a: Day, b: Day) => a.year === b.year && a.month === b.month && a.day === b.day;

/** One hour of the time wheel with its allowed minutes. */
export interface WheelHour {
  hour: number;
  minutes: number[];
}

/** The time wheel's choices for a day: its allowed steps, and today only the hours after the current one. */
export function wheelSteps(day: Day, now: Date, zone: string): WheelHour[] {
  const currentHour = isSameDay(day, today(now, zone)) ? wallClock(now, zone).getHours() : -1;
  const hours: WheelHour[] = [];
  for (const step of timeSteps(day, now, zone)) {
    const [hour, minute] = step.split(':').map(Number);
    if (hour <= currentHour) continue;
    const last = hours.at(-1);
    if (last?.hour === hour) last.minutes.push(minute);
    else hours.push({ hour, minutes: [minute] });
  }
  return hours;
}

/**
 * The expiry as the wheel can show it: kept when its time is offered, else the first offered step
 * later that day, else the same time on the next day.
 */
export function fitToWheel(expiry: TZDate, now: Date, zone: string): TZDate {
  const day = dayOf(expiry);
  const chosen = expiry.getHours() * 60 + expiry.getMinutes();
  const offered = wheelSteps(day, now, zone).flatMap(({ hour, minutes }) => minutes.map((minute) => hour * 60 + minute));
  if (offered.includes(chosen)) return expiry;
  const later = offered.find((minutes) => minutes > chosen);
  if (later !== undefined) return new TZDate(day.year, day.month, day.day, Math.floor(later / 60), later % 60, 0, zone);
  const next = new TZDate(day.year, day.month, day.day + 1, expiry.getHours(), expiry.getMinutes(), 0, zone);
  return fitToWheel(keepAllowed(next, now, zone), now, zone);
}

/** What the send takes: an expiry already past moves to the first allowed step; ISO 8601 with seconds and offset. */
export function expiryToSend(expiry: TZDate, now: Date, zone: string): string {
  const chosen = expiry.getTime() < now.getTime() ? firstAllowedStep(now, zone) : expiry;
  return formatExpiryInstant(chosen);
}

export function formatExpiryInstant(expiry: TZDate): string {
  return format(expiry, "yyyy-MM-dd'T'HH:mm:ssxxx");
}
