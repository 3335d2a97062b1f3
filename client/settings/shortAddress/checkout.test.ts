import { afterEach, describe, expect, it, vi } from 'vitest';
import { toast } from 'react-toastify';
import { APP_PUBLIC_URL } from '../../core/config';
import {
  createStripePayload,
  getFormattedPeriod,
  handleStripeResponse,
  parseFailedPurchase,
  returnedPeriodText,
  STRIPE_URL,
  type PurchaseParameters,
} from './checkout';

const purchase: PurchaseParameters = {
  name: 'Ann & Co',
  shortAddress: 'ann',
  period: '1095',
  priceId: 'short-address-3y',
  inboxId: '42',
  publicKey: `0x02${'ab'.repeat(32)}`,
  derivePath: 123456789,
};

describe('period texts', () => {
  it.each([
    ['365', '1 year', '1 year'],
    ['1095', '3 years', '3 years'],
    ['730', '', ''],
    ['', '', ''],
  ])('code %j is %j', (code, text, returned) => {
    expect(getFormattedPeriod(code)).toBe(text);
    expect(returnedPeriodText(code)).toBe(returned);
  });

  it.each([
    ['1 year', '1 year'],
    ['3 years', '3 years'],
    ['2 years', ''],
    ['<b>forever</b>', ''],
  ])('the returned text %j shows %j', (value, shown) => {
    expect(returnedPeriodText(value)).toBe(shown);
  });
});

describe('return addresses', () => {
  it.each([
    [STRIPE_URL.SUCCESS('7', '365', 'ab'), '/app/mailbox/7/?period=1%20year&address=ab%40velmor.test&'],
    [STRIPE_URL.SUCCESS('7', '1095', 'a.b'), '/app/mailbox/7/?period=3%20years&address=a.b%40velmor.test&'],
    [STRIPE_URL.SUCCESS('7', '9', 'ab'), '/app/mailbox/7/?period=&address=ab%40velmor.test&'],
    [STRIPE_URL.FAILURE('7', '{"a":"b&c=d"}'), '/app/mailbox/7/?object=%7B%22a%22%3A%22b%26c%3Dd%22%7D'],
  ])('%s', (url, path) => {
    expect(url).toBe(`${APP_PUBLIC_URL}${path}`);
  });

  it('the reservation body carries both addresses, the failure one with the whole purchase', () => {
    const body = createStripePayload(purchase);
    expect(body).toMatchObject({
      name: 'Ann & Co',
      username: 'ann',
      publicKey: purchase.publicKey,
      derivePath: 123456789,
      priceId: 'short-address-3y',
      successUrl: `${APP_PUBLIC_URL}/app/mailbox/42/?period=3%20years&address=ann%40velmor.test&`,
    });
    const cancel = new URL(body.cancelUrl);
    expect(cancel.pathname).toBe('/app/mailbox/42/');
    const object = cancel.searchParams.get('object')!;
    expect(Object.keys(JSON.parse(object)).sort()).toEqual(
      ['derivePath', 'inboxId', 'name', 'period', 'priceId', 'publicKey', 'username'].sort(),
    );
    expect(parseFailedPurchase(object)).toEqual(purchase);
  });
});

describe('parseFailedPurchase', () => {
  const valid = JSON.parse(new URL(createStripePayload(purchase).cancelUrl).searchParams.get('object')!);
  it.each([
    ['not JSON', '{name:'],
    ['not an object', '"text"'],
    ['null', 'null'],
    ['a missing field', JSON.stringify({ ...valid, priceId: undefined })],
    ['a non-numeric index', JSON.stringify({ ...valid, derivePath: '5' })],
    ['a fractional index', JSON.stringify({ ...valid, derivePath: 1.5 })],
  ])('rejects %s', (_, text) => {
    expect(parseFailedPurchase(text)).toBeNull();
  });
});

describe('handleStripeResponse', () => {
  afterEach(() => vi.restoreAllMocks());

  it('opens the checkout without opener or referrer', () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    const error = vi.spyOn(toast, 'error');
    handleStripeResponse({ success: true, url: 'http://127.0.0.1:8080/checkout/abc' });
    expect(open).toHaveBeenCalledWith('http://127.0.0.1:8080/checkout/abc', '_blank', 'noopener,noreferrer');
    expect(error).not.toHaveBeenCalled();
  });

  it.each([
    ['no answer', undefined],
    ['success false', { success: false, url: 'http://127.0.0.1/checkout/a' }],
    ['no url', { success: true }],
    ['an empty url', { success: true, url: '' }],
    ['a script url', { success: true, url: 'javascript:alert(1)' }],
  ])('reports "Unknown error" for %s', (_, answer) => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    const error = vi.spyOn(toast, 'error');
    handleStripeResponse(answer);
    expect(open).not.toHaveBeenCalled();
    expect(error).toHaveBeenCalledWith('Unknown error');
  });
});
