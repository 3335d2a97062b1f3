import { describe, expect, it } from 'vitest';
import type { Message } from '../../core/records';
import { formatCollapsedDate, formatDetailsDate, formatMessageDate } from './readerDates';
import { sortThreads } from './sortThreads';

const at = (idate: string, id = Number(idate.slice(-3, -1))) => ({ id, idate }) as Message;

describe('sortThreads', () => {
  const others = [at('2024-01-01T00:00:05Z'), at('2024-01-01T00:00:01Z'), at('2024-01-01T00:00:03Z'), at('2024-01-01T00:00:09Z')];
  const shown = { date: '2024-01-01T00:00:03Z' };
  const ids = (messages: Message[]) => messages.map((message) => message.id);

  it.each([
    ['default', [1], [5, 9]],
    ['reversed', [9, 5], [1]],
  ] as const)('%s order: above %j, below %j, the same instant left out', (order, above, below) => {
    const groups = sortThreads(others, shown, order);
    expect(ids(groups.above)).toEqual(above);
    expect(ids(groups.below)).toEqual(below);
  });
});

describe('reader dates', () => {
  const now = new Date('2024-03-20T15:00:00Z');
  const berlin24 = { timeFormat: '24h', timezone: 'Europe/Berlin' };
  const newYork12 = { timeFormat: '12h', timezone: 'America/New_York' };

  it.each([
    ['2024-03-20T12:00:00Z', berlin24, '13:00 (3 hours ago)'],
    ['2024-03-18T12:00:00Z', berlin24, 'Monday, 18 Mar 2024, 13:00 (2 days ago)'],
    ['2024-01-05T13:05:00Z', berlin24, 'Friday, 5 Jan 2024, 14:05'],
    ['2024-03-20T14:30:00Z', newYork12, '10:30 AM (30 minutes ago)'],
  ])('expanded %s in %j reads %j', (date, settings, text) => {
    expect(formatMessageDate(date, settings, now)).toBe(text);
  });

  it('a collapsed entry from another day shows day, month and time', () => {
    expect(formatCollapsedDate('2024-03-05T13:05:00Z', berlin24, false, now)).toBe('5 Mar 14:05');
    expect(formatCollapsedDate('2024-03-05T13:05:00Z', newYork12, false, now)).toBe('5 Mar 8:05 AM');
  });

  it('details show hours and minutes, never seconds', () => {
    expect(formatDetailsDate('2024-03-05T13:05:42Z', berlin24)).toBe('5 March 2024, 14:05');
  });
});
