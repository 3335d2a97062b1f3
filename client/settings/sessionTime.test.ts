import { describe, expect, it } from 'vitest';
import { browserTimeZone, formatActivityTime } from './sessionTime';

describe('formatActivityTime', () => {
  it.each([
    // the date follows the zone across midnight; the month has no leading zero
    ['2026-03-07T23:30:00Z', 'UTC', '24h', { date: '07.3.26', time: 'at 23:30' }],
    ['2026-03-07T23:30:00Z', 'Europe/Berlin', '24h', { date: '08.3.26', time: 'at 00:30' }],
    ['2026-11-20T15:05:00Z', 'America/New_York', '24h', { date: '20.11.26', time: 'at 10:05' }],
    ['2026-03-07T09:05:00Z', 'UTC', '12h', { date: '07.3.26', time: 'at 9:05 AM' }],
    ['2026-03-07T21:05:00Z', 'Asia/Kolkata', '12h', { date: '08.3.26', time: 'at 2:35 AM' }],
  ] as const)('%s in %s, %s', (lastActivity, zone, timeFormat, expected) => {
    expect(formatActivityTime(lastActivity, zone, timeFormat)).toEqual(expected);
  });

  it.each([[undefined], [null], [''], ['not a date']])('gives nothing for %j', (lastActivity) => {
    expect(formatActivityTime(lastActivity, 'UTC', '24h')).toBeNull();
  });

  it('falls back to the browser zone for a zone name it does not know', () => {
    const at = '2026-03-07T23:30:00Z';
    expect(formatActivityTime(at, 'Nowhere/Atlantis', '24h')).toEqual(formatActivityTime(at, browserTimeZone(), '24h'));
  });
});
