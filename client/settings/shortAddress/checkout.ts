// Reserving a short address: the reservation body with its return addresses, the checkout hand-off,
// and the failed-purchase record that the cancel address carries back for a retry.
import { toast } from 'react-toastify';
import { APP_PUBLIC_URL, DEFAULT_EMAIL_DOMAIN } from '../../core/config';
import type { ReservationAnswer, ShortAddressReservation } from '../../core/records';

export const UNKNOWN_ERROR_TEXT = 'Unknown error';

const PERIOD_TEXTS: Record<string, string> = { '365': '1 year', '1095': '3 years' };

/** "1 year" for "365", "3 years" for "1095", "" for anything else. */
export function getFormattedPeriod(period: string): string {
  return PERIOD_TEXTS[period] ?? '';
}

/**
 * The period shown by the success dialog: the return address carries the period text, and a bare
 * period code is accepted too. Anything else shows no period.
 */
export function returnedPeriodText(value: string): string {
  if (Object.values(PERIOD_TEXTS).includes(value)) return value;
  return getFormattedPeriod(value);
}

// Outside links: the service serves the client under "/app".
const mailboxReturn = (inboxId: string) => `${APP_PUBLIC_URL}/app/mailbox/${encodeURIComponent(inboxId)}/`;

/** Where the checkout sends the browser back after paying or cancelling. */
export const STRIPE_URL = {
  SUCCESS: (inboxId: string, period: string, username: string) =>
    `${mailboxReturn(inboxId)}?period=${encodeURIComponent(getFormattedPeriod(period))}` +
    `&address=${encodeURIComponent(username + DEFAULT_EMAIL_DOMAIN)}&`,
  FAILURE: (inboxId: string, object: string) => `${mailboxReturn(inboxId)}?object=${encodeURIComponent(object)}`,
};

export interface PurchaseParameters {
  name: string;
  shortAddress: string;
  period: string;
  priceId: string;
  inboxId: string;
  publicKey: string;
  derivePath: number;
}

/** What the cancel address carries, so that a failed purchase can be retried as it was. */
export interface FailedPurchase {
  name: string;
  username: string;
  publicKey: string;
  derivePath: number;
  priceId: string;
  period: string;
  inboxId: string;
}

export function createStripePayload(parameters: PurchaseParameters): ShortAddressReservation {
  const { name, shortAddress, period, priceId, inboxId, publicKey, derivePath } = parameters;
  const failed: FailedPurchase = { name, username: shortAddress, publicKey, derivePath, priceId, period, inboxId };
  return {
    name,
    username: shortAddress,
    publicKey,
    derivePath,
    priceId,
    successUrl: STRIPE_URL.SUCCESS(inboxId, period, shortAddress),
    cancelUrl: STRIPE_URL.FAILURE(inboxId, JSON.stringify(failed)),
  };
}

const FAILED_PURCHASE_TEXT_FIELDS = ['name', 'username', 'publicKey', 'priceId', 'period', 'inboxId'] as const;

/** The purchase behind a cancel address, or null when the text is not one. */
export function parseFailedPurchase(text: string): PurchaseParameters | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== 'object' || value === null) return null;
  const record = value as Record<string, unknown>;
  if (!FAILED_PURCHASE_TEXT_FIELDS.every((field) => typeof record[field] === 'string')) return null;
  if (!Number.isSafeInteger(record.derivePath)) return null;
  const failed = record as unknown as FailedPurchase;
  return {
    name: failed.name,
    shortAddress: failed.username,
    publicKey: failed.publicKey,
    derivePath: failed.derivePath,
    priceId: failed.priceId,
    period: failed.period,
    inboxId: failed.inboxId,
  };
}

function isWebAddress(url: unknown): url is string {
  if (typeof url !== 'string') return false;
  try {
    return ['http:', 'https:'].includes(new URL(url).protocol);
  } catch {
    return false;
  }
}

/** Opens the checkout page in a new browsing context that cannot reach back to this one. */
export function handleStripeResponse(answer: Partial<ReservationAnswer> | undefined): void {
  if (answer?.success === true && isWebAddress(answer.url)) {
    window.open(answer.url, '_blank', 'noopener,noreferrer');
    return;
  }
  toast.error(UNKNOWN_ERROR_TEXT);
}
