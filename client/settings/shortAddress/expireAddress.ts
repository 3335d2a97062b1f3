// Which short address, if any, to announce as expiring or lapsed.
import { differenceInCalendarDays } from 'date-fns';
import type { Address } from '../../core/records';
import type { ExpiredAddressNotification } from '../../core/store/uiSlice';

const EXPIRING_DAYS = [30, 20, 7, 5, 4, 3, 2, 1];
/** The service removes a lapsed short address this many days after its end. */
export const LAPSED_ADDRESS_KEPT_DAYS = 30;

export const dismissedKey = (addressId: string) => `${addressId}-dismissed`;

export function isDismissed(addressId: string): boolean {
  return localStorage.getItem(dismissedKey(addressId)) === 'true';
}

export function dismissAddressNotice(addressId: string): void {
  localStorage.setItem(dismissedKey(addressId), 'true');
}

export type ExpiryNotice = Omit<ExpiredAddressNotification, 'isOpen'>;

/**
 * The first address (in list order) whose subscription ends on one of the announced days ahead, or
 * ended less than the keeping time ago. Days are calendar days in the browser's time zone; an address
 * ending today is announced by neither notice.
 */
export function getExpireAddress(
  addresses: readonly Address[],
  now: Date = new Date(),
  dismissed: (addressId: string) => boolean = isDismissed,
): ExpiryNotice | null {
  for (const address of addresses) {
    const ended = address.subscription?.ended;
    if (!ended || dismissed(address.id)) continue;
    const endDate = new Date(ended);
    if (Number.isNaN(endDate.getTime())) continue;
    const count = differenceInCalendarDays(endDate, now);
    if (EXPIRING_DAYS.includes(count)) {
      return { address: address.address, period: count, deactivated: false };
    }
    if (count < 0 && count > -LAPSED_ADDRESS_KEPT_DAYS) {
      return { address: address.address, period: count, deactivated: true, isCheckboxVisible: true, addressId: address.id };
    }
  }
  return null;
}

/** Days a lapsed address can still be renewed, from its (negative) count of days since it ended. */
export function daysLeftToRenew(count: number): number {
  return LAPSED_ADDRESS_KEPT_DAYS + count;
}

export function formatDays(days: number): string {
  return days === 1 ? '1 day' : `${days} days`;
}
