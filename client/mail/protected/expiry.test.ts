import { TZDate } from '@date-fns/tz';
import { describe, expect, it } from 'vitest';
import {
  defaultExpiry,
  expiryFromValue,
  expiryToSend,
  fitToWheel,
  formatExpiryInstant,
  keepAllowed,
  timeSteps,
  withDay,
  wheelSteps,
  withTime,
} from './expiry';

const BERLIN = 'Europe/Berlin';
const TOKYO = 'Asia/Tokyo';
/** A wall-clock moment in a zone, as an instant. */
const at = (text: string, zone: string) => {
  const [date, time] = text.split(' ');
  const [year, month, day] = date.split('-').map(Number);
  const [hours, minutes, seconds = 0] = time.split(':').map(Number);
  return new TZDate(year, month - 1, day, hours, minutes, seconds, zone);
};
const shown = (date: TZDate) => formatExpiryInstant(date);

describe('defaultExpiry', () => {
  it.each([
    ['10:07 → 28 days later at 10:30', '2026-03-02 10:07', BERLIN, '2026-03-30T10:30:00+02:00'],
    ['a moment on a step still waits 15 minutes', '2026-01-10 10:15', BERLIN, '2026-02-07T10:30:00+01:00'],
    ['seconds past a step round up', '2026-01-10 10:15:01', BERLIN, '2026-02-07T10:45:00+01:00'],
    ['late evening rolls over to the next day', '2026-01-10 23:50', TOKYO, '2026-02-08T00:15:00+09:00'],
  ])('%s', (_case, now, zone, expected) => {
    expect(shown(defaultExpiry(at(now, zone), zone))).toBe(expected);
  });

  it('counts in the account zone, not the device zone', () => {
    // 10:07 in Tokyo is 02:07 in Berlin: the steps follow Tokyo's clock.
    const now = at('2026-01-10 10:07', TOKYO);
    expect(shown(defaultExpiry(now, TOKYO))).toBe('2026-02-07T10:30:00+09:00');
    expect(shown(defaultExpiry(now, BERLIN))).toBe('2026-02-07T02:30:00+01:00');
  });
});

describe('choosing the expiry', () => {
  const now = at('2026-01-10 10:07', BERLIN);
  const chosen = at('2026-01-20 16:45', BERLIN);
  it.each([
    ['another day keeps the time of day', withDay(chosen, { year: 2026, month: 0, day: 25 }, now, BERLIN), '2026-01-25T16:45:00+01:00'],
    ['today at a later time keeps it', withDay(chosen, { year: 2026, month: 0, day: 10 }, now, BERLIN), '2026-01-10T16:45:00+01:00'],
    [
      'today too early takes the first allowed step',
      withDay(at('2026-01-20 09:00', BERLIN), { year: 2026, month: 0, day: 10 }, now, BERLIN),
      '2026-01-10T10:30:00+01:00',
    ],
    ['a time changes only the time', withTime(chosen, '08:15', BERLIN), '2026-01-20T08:15:00+01:00'],
  ])('%s', (_case, result, expected) => {
    expect(shown(result)).toBe(expected);
  });
});

describe('keepAllowed (the periodic check)', () => {
  const expiry = at('2026-01-10 10:30', BERLIN);
  it.each([
    ['well ahead', '2026-01-10 10:07', '2026-01-10T10:30:00+01:00'],
    ['exactly 15 minutes ahead', '2026-01-10 10:15', '2026-01-10T10:30:00+01:00'],
    ['closer than 15 minutes', '2026-01-10 10:16', '2026-01-10T10:45:00+01:00'],
    ['already past', '2026-01-10 11:02', '2026-01-10T11:30:00+01:00'],
  ])('%s', (_case, now, expected) => {
    expect(shown(keepAllowed(expiry, at(now, BERLIN), BERLIN))).toBe(expected);
  });
});

describe('expiryFromValue', () => {
  const now = at('2026-01-10 10:07', BERLIN);
  it.each([
    ['empty gives the default', '', '2026-02-07T10:30:00+01:00'],
    ['unreadable gives the default', 'soon', '2026-02-07T10:30:00+01:00'],
    ['a stored instant is read in the account zone', '2026-01-20T15:45:00Z', '2026-01-20T16:45:00+01:00'],
    ['a stored instant that has passed moves to the first step', '2026-01-09T10:00:00+01:00', '2026-01-10T10:30:00+01:00'],
  ])('%s', (_case, value, expected) => {
    expect(shown(expiryFromValue(value, now, BERLIN))).toBe(expected);
  });
});

describe('timeSteps', () => {
  const now = at('2026-01-10 22:50', BERLIN);
  it.each([
    ['today offers steps from now + 15 minutes', { year: 2026, month: 0, day: 10 }, ['23:15', '23:30', '23:45']],
    ['a past day offers none', { year: 2026, month: 0, day: 9 }, []],
  ])('%s', (_case, day, expected) => {
    expect(timeSteps(day, now, BERLIN)).toEqual(expected);
  });

  it('a later day offers all 96 steps from 00:00 to 23:45', () => {
    const steps = timeSteps({ year: 2026, month: 0, day: 11 }, now, BERLIN);
    expect([steps.length, steps[0], steps[1], steps.at(-1)]).toEqual([96, '00:00', '00:15', '23:45']);
  });

  it('leaves out the hour that daylight saving skips', () => {
    const steps = timeSteps({ year: 2026, month: 2, day: 29 }, now, BERLIN);
    expect(steps).toContain('01:45');
    expect(steps).not.toContain('02:00');
    expect(steps).toContain('03:00');
  });
});

describe('expiryToSend', () => {
  const now = at('2026-01-10 10:07', BERLIN);
  it.each([
    ['a future expiry goes as chosen, with seconds and offset', at('2026-07-01 12:00', BERLIN), '2026-07-01T12:00:00+02:00'],
    ['a past expiry moves to the first allowed step', at('2026-01-10 09:45', BERLIN), '2026-01-10T10:30:00+01:00'],
  ])('%s', (_case, expiry, expected) => {
    expect(expiryToSend(expiry, now, BERLIN)).toBe(expected);
  });
});

describe('the time wheel', () => {
  const ALL_MINUTES = [0, 15, 30, 45];
  /** "hour:minutes" per offered hour, compact enough to read in a table. */
  const offered = (day: { year: number; month: number; day: number }, now: string, zone = BERLIN) =>
    wheelSteps(day, at(now, zone), zone).map(({ hour, minutes }) => `${hour}:${minutes.join(',')}`);

  it.each([
    // today: only the hours after the current one, each with its allowed minutes
    ['today at 10:07 starts at 11', { year: 2026, month: 0, day: 10 }, '2026-01-10 10:07', ['11:0,15,30,45', '12:0,15,30,45'], 13],
    // 11:00 is not later than 10:50 + 15 minutes
    ['today at 10:50 offers 11 from its quarter past', { year: 2026, month: 0, day: 10 }, '2026-01-10 10:50', ['11:15,30,45', '12:0,15,30,45'], 13],
    ['today at 22:50 offers 23 only', { year: 2026, month: 0, day: 10 }, '2026-01-10 22:50', ['23:15,30,45'], 1],
    ['today at 23:40 offers nothing', { year: 2026, month: 0, day: 10 }, '2026-01-10 23:40', [], 0],
    ['tomorrow at 23:40 starts at midnight', { year: 2026, month: 0, day: 11 }, '2026-01-10 23:40', ['0:0,15,30,45', '1:0,15,30,45'], 24],
  ])('%s', (_case, day, now, first, count) => {
    const hours = offered(day, now);
    expect(hours.slice(0, 2)).toEqual(first);
    expect(hours).toHaveLength(count);
  });

  it('a later day offers every quarter of every hour', () => {
    const hours = wheelSteps({ year: 2026, month: 1, day: 3 }, at('2026-01-10 10:07', BERLIN), BERLIN);
    expect(hours.map(({ hour }) => hour)).toEqual(Array.from({ length: 24 }, (_, hour) => hour));
    expect(hours.every(({ minutes }) => minutes.join() === ALL_MINUTES.join())).toBe(true);
  });

  it('counts the current hour in the account zone', () => {
    // 10:07 in Berlin is 18:07 in Tokyo
    const now = at('2026-01-10 10:07', BERLIN);
    expect(wheelSteps({ year: 2026, month: 0, day: 10 }, now, TOKYO)[0].hour).toBe(19);
  });

  it.each([
    ['an offered time stays', '2026-01-10 16:45', '2026-01-10 10:07', '2026-01-10T16:45:00+01:00'],
    ['a time in the current hour moves to the first offered step', '2026-01-10 10:45', '2026-01-10 10:07', '2026-01-10T11:00:00+01:00'],
    ['past the last hour of today goes to the same time tomorrow', '2026-01-10 23:45', '2026-01-10 23:20', '2026-01-11T23:45:00+01:00'],
  ])('fitToWheel: %s', (_case, expiry, now, expected) => {
    expect(shown(fitToWheel(at(expiry, BERLIN), at(now, BERLIN), BERLIN))).toBe(expected);
  });
});
