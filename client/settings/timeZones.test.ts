import { describe, expect, it } from 'vitest';
import { findTimeZoneGroup, formatUtcOffset, generateTimeZoneGroups, groupName, supportedTimeZones, zoneOffsetMinutes } from './timeZones';

describe('generateTimeZoneGroups', () => {
  const groups = generateTimeZoneGroups([
    'Europe/Paris',
    'Asia/Kolkata',
    'America/New_York',
    'Europe/Berlin',
    'Africa/Lagos',
    'Asia/Calcutta',
    'Pacific/Chatham',
    'Etc/UTC',
  ]);

  it('puts India in a +05:30 group named by the fallback rule', () => {
    const india = findTimeZoneGroup(groups, ' asia/KOLKATA ');
    expect(india).toEqual({
      label: '(GMT+05:30) Asia Standard Time/Calcutta',
      cities: ['Asia/Calcutta', 'Asia/Kolkata'],
      region: '(Asia Standard Time/Calcutta)',
      utc: '+05:30',
    });
  });

  it('groups by continent and offset, sorts cities, orders groups by offset', () => {
    expect(groups.map((group) => group.label)).toEqual([
      '(GMT-05:00) Eastern Standard Time/New York',
      '(GMT+00:00) Etc Standard Time/UTC',
      '(GMT+01:00) Central European Time/Berlin',
      '(GMT+01:00) West Africa Time/Lagos',
      '(GMT+05:30) Asia Standard Time/Calcutta',
      '(GMT+13:45) Pacific Standard Time/Chatham',
    ]);
    expect(findTimeZoneGroup(groups, 'Europe/Paris')?.cities).toEqual(['Europe/Berlin', 'Europe/Paris']);
  });

  it('reads offsets in winter and falls back to 0 for unknown zones', () => {
    expect(zoneOffsetMinutes('America/St_Johns')).toBe(-210);
    expect(zoneOffsetMinutes('Australia/Adelaide')).toBe(630);
    expect(zoneOffsetMinutes('Not/AZone')).toBe(0);
  });

  it.each([
    ['Europe', 0, 'Western European Time'],
    ['Europe', 180, 'Moscow Time'],
    ['Africa', 120, 'Central Africa Time'],
    ['Asia', 60, 'Middle East Time'],
    ['Asia', 540, 'Japan Standard Time'],
    ['America', -480, 'Pacific Standard Time'],
    ['America', -600, 'America Standard Time'],
    ['Australia', 570, 'Australian Central Time'],
    ['Pacific', 660, 'Norfolk Island Time'],
    ['Antarctica', 0, 'Antarctica Standard Time'],
  ])('names %s at %i minutes "%s"', (continent, offset, name) => {
    expect(groupName(continent, offset)).toBe(name);
  });

  it.each([
    [0, '+00:00'],
    [330, '+05:30'],
    [-210, '-03:30'],
    [-600, '-10:00'],
  ])('writes the offset %i as %s', (offset, text) => {
    expect(formatUtcOffset(offset)).toBe(text);
  });

  it.each<[string, string[] | null, string, string[]]>([
    ['keeps a listed own zone once', ['Europe/Paris', 'Asia/Tokyo'], 'Asia/Tokyo', ['Europe/Paris', 'Asia/Tokyo']],
    ['adds an own zone the list leaves out', ['Europe/Paris'], 'UTC', ['Europe/Paris', 'UTC']],
    ['falls back to the own zone without a list', null, 'UTC', ['UTC']],
  ])('supported zones %s', (_, listed, own, expected) => {
    expect(supportedTimeZones(listed, own)).toEqual(expected);
  });
});
