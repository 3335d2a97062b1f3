import { afterEach, describe, expect, it } from 'vitest';
import type { Address } from '../../core/records';
import { daysLeftToRenew, dismissAddressNotice, formatDays, getExpireAddress, isDismissed } from './expireAddress';

// Late evening, so that counting hours instead of calendar days would be off by one.
const NOW = new Date(2026, 5, 10, 23, 30);
const nobodyDismissed = () => false;

function endingIn(days: number, id = `a${days}`): Address {
  // early morning of the end day
  const ended = new Date(2026, 5, 10 + days, 0, 15);
  return { id, address: `${id}@velmor.test`, active: true, main: false, subscription: { ended: ended.toISOString() } };
}

describe('getExpireAddress', () => {
  it.each([30, 20, 7, 5, 4, 3, 2, 1])('announces an address expiring in %i days', (days) => {
    expect(getExpireAddress([endingIn(days)], NOW, nobodyDismissed)).toEqual({
      address: `a${days}@velmor.test`,
      period: days,
      deactivated: false,
    });
  });

  it.each([-1, -3, -29])('announces an address that lapsed %i days ago', (days) => {
    expect(getExpireAddress([endingIn(days)], NOW, nobodyDismissed)).toEqual({
      address: `a${days}@velmor.test`,
      period: days,
      deactivated: true,
      isCheckboxVisible: true,
      addressId: `a${days}`,
    });
  });

  it.each([0, 31, 29, 21, 8, 6, -30, -31])('says nothing for a count of %i', (days) => {
    expect(getExpireAddress([endingIn(days)], NOW, nobodyDismissed)).toBeNull();
  });

  it('looks no further than the first match and skips addresses without subscription, dismissed ones and bad dates', () => {
    const main: Address = { id: 'm', address: 'me@velmor.test', active: true, main: true };
    const broken: Address = { ...endingIn(3, 'broken'), subscription: { ended: 'soon' } };
    const list = [main, broken, endingIn(-2, 'gone'), endingIn(7, 'first'), endingIn(5, 'second')];
    expect(getExpireAddress(list, NOW, (id) => id === 'gone')).toMatchObject({ address: 'first@velmor.test', period: 7 });
  });

  it('skips an address dismissed in local storage', () => {
    const list = [endingIn(-3, 'stored'), endingIn(4, 'next')];
    dismissAddressNotice('stored');
    expect(localStorage.getItem('stored-dismissed')).toBe('true');
    expect(isDismissed('stored')).toBe(true);
    expect(getExpireAddress(list, NOW)).toMatchObject({ address: 'next@velmor.test', period: 4 });
  });

  afterEach(() => localStorage.clear());
});

describe('day texts', () => {
  it.each([
    [1, '1 day'],
    [2, '2 days'],
    [0, '0 days'],
  ])('%i is %j', (days, text) => {
    expect(formatDays(days)).toBe(text);
  });

  it.each([
    [-1, 29],
    [-29, 1],
  ])('a count of %i leaves %i days to renew', (count, left) => {
    expect(daysLeftToRenew(count)).toBe(left);
  });
});
