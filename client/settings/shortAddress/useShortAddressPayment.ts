import { useMemo, useState } from 'react';
import { toast } from 'react-toastify';
import { productsApi } from '../../core/api/productsApi';
import { createStripePayload, handleStripeResponse, parseFailedPurchase, UNKNOWN_ERROR_TEXT } from './checkout';

/** Retry of a failed purchase: reserves again with the same name, key, index and price. */
export function useShortAddressPayment(cancelObjectString: string, onDone: () => void) {
  const [reserve] = productsApi.useReserveShortAddressMutation();
  const [isLoading, setIsLoading] = useState(false);
  const purchase = useMemo(() => parseFailedPurchase(cancelObjectString), [cancelObjectString]);

  const handleRetry = async () => {
    if (!purchase) {
      toast.error(UNKNOWN_ERROR_TEXT);
      return;
    }
    setIsLoading(true);
    try {
      const answer = await reserve(createStripePayload(purchase));
      if (answer.error) {
        toast.error(UNKNOWN_ERROR_TEXT);
        return;
      }
      handleStripeResponse(answer.data);
      onDone();
    } finally {
      setIsLoading(false);
    }
  };

  return { isLoading, handleRetry, username: purchase?.shortAddress ?? '' };
}
