import { useEffect } from 'react';
import type { UseFormReturn } from 'react-hook-form';
import { answerMessage } from '../../core/api/answer';
import { productsApi, type ShortAddressPlan } from '../../core/api/productsApi';
import { DEFAULT_EMAIL_DOMAIN } from '../../core/config';
import { DialogActions } from '../../kit/DialogActions';
import { FieldError } from '../../auth/formParts';
import { USERNAME_TAKEN_TEXT, type CreateAddressValues } from '../aliasForms';
import { getFormattedPeriod } from './checkout';
import './shortAddress.css';

const PERIODS = ['365', '1095'] as const;

function formatPrice(plan: Pick<ShortAddressPlan, 'amount' | 'currency'>): string {
  try {
    return new Intl.NumberFormat('en-US', { style: 'currency', currency: plan.currency.toUpperCase() }).format(plan.amount / 100);
  } catch {
    return `${plan.amount / 100} ${plan.currency}`;
  }
}

/** The "short" step: name, the wanted short address with its availability, the period and its price. */
export function ShortAddressFields({ form, onClose }: { form: UseFormReturn<CreateAddressValues>; onClose: () => void }) {
  const { formState } = form;
  const pricing = productsApi.useGetShortAddressPricingPlansQuery();
  const [checkAvailability] = productsApi.useCheckShortAddressAvailabilityMutation();
  const period = form.watch('period');
  const plans = pricing.data?.results ?? [];
  const plan = plans.find((candidate) => candidate.period === period);
  const shortAddress = form.register('shortAddress', { setValueAs: (value: string) => value.toLowerCase() });

  // The chosen period decides the price the checkout charges.
  const priceId = plan?.priceId ?? '';
  useEffect(() => {
    form.setValue('priceId', priceId, { shouldValidate: formState.isSubmitted });
  }, [form, priceId, formState.isSubmitted]);

  const checkName = async () => {
    const username = form.getValues('shortAddress').toLowerCase();
    if (!username || form.getFieldState('shortAddress').invalid) return;
    const answer = await checkAvailability({ username });
    if (answer.data?.available === false) form.setError('shortAddress', { message: USERNAME_TAKEN_TEXT });
    else if (answer.error && (answer.error as { status?: unknown }).status === 400) {
      // the service's own rule for short names, such as their length
      const message = answerMessage(answer.error);
      if (message) form.setError('shortAddress', { message });
    }
  };

  return (
    <>
      <div className="field">
        <label className="dialog-label" htmlFor="short-address-name">
          Name (publicly visible)
        </label>
        <input
          id="short-address-name"
          autoFocus
          autoComplete="off"
          placeholder="Type address name..."
          aria-invalid={Boolean(formState.errors.name)}
          {...form.register('name')}
        />
        <FieldError message={formState.errors.name?.message} />
      </div>
      <div className="field">
        <label className="dialog-label" htmlFor="short-address-username">
          Short address
        </label>
        <div className="alias-address-field">
          <input
            id="short-address-username"
            autoComplete="off"
            placeholder="Type your short address..."
            aria-invalid={Boolean(formState.errors.shortAddress)}
            {...shortAddress}
            onChange={(event) => {
              event.target.value = event.target.value.toLowerCase();
              void shortAddress.onChange(event);
            }}
            onBlur={async (event) => {
              await shortAddress.onBlur(event);
              await checkName();
            }}
          />
          <span>{DEFAULT_EMAIL_DOMAIN}</span>
        </div>
        <FieldError message={formState.errors.shortAddress?.message} />
      </div>
      <fieldset className="field short-address-periods-field">
        <legend className="dialog-label">Payment period</legend>
        <div className="short-address-periods">
          {PERIODS.map((value) => {
            const offer = plans.find((candidate) => candidate.period === value);
            return (
              <label key={value} className="short-address-period">
                <input type="radio" value={value} {...form.register('period')} />
                {getFormattedPeriod(value)}
                {offer ? <span className="short-address-price">{formatPrice(offer)}</span> : null}
              </label>
            );
          })}
        </div>
        {pricing.isError ? <FieldError message="Prices are unavailable right now" /> : null}
      </fieldset>
      <p className="short-address-total" aria-live="polite">
        Price: <strong>{plan ? formatPrice(plan) : '—'}</strong>
      </p>
      <DialogActions onCancel={onClose} submit="Continue to payment" isSubmitting={formState.isSubmitting} />
    </>
  );
}
