import type { UseFormReturn } from 'react-hook-form';
import { toast } from 'react-toastify';
import { answerCode } from '../../core/api/answer';
import { productsApi } from '../../core/api/productsApi';
import { DEFAULT_MAILBOXES_PATH } from '../../core/constants';
import { useAppSelector } from '../../core/store/store';
import { USERNAME_TAKEN_TEXT, type CreateAddressValues } from '../aliasForms';
import { createStripePayload, handleStripeResponse, UNKNOWN_ERROR_TEXT } from './checkout';

/**
 * Submits the "short" step: derives the short address's key at a fresh clock index, reserves the
 * name and opens the checkout. A taken name stays in the dialog; otherwise the dialog closes.
 */
export function useStartPurchase(form: UseFormReturn<CreateAddressValues>, onClose: () => void) {
  const phrases = useAppSelector((state) => state.user.phrases);
  const inboxId = useAppSelector(
    (state) => state.mailbox.data.find((mailbox) => mailbox.path === DEFAULT_MAILBOXES_PATH.INBOX)?.id ?? DEFAULT_MAILBOXES_PATH.INBOX,
  );
  const [reserve] = productsApi.useReserveShortAddressMutation();

  return async ({ password, name, shortAddress, period, priceId }: CreateAddressValues) => {
    if (!phrases) return;
    let answer: Awaited<ReturnType<typeof reserve>>;
    try {
      const { decryptSeedPhrase } = await import('../../crypto/phraseKey');
      const { generateWallet } = await import('../../crypto/wallet');
      const { getAliasDerivePath } = await import('../../crypto/phrase');
      const phrase = await decryptSeedPhrase(phrases, password);
      const derivePath = getAliasDerivePath();
      const { publicKey } = await generateWallet(phrase, derivePath);
      answer = await reserve(createStripePayload({ name, shortAddress, period, priceId, inboxId, publicKey, derivePath }));
    } catch {
      toast.error(UNKNOWN_ERROR_TEXT);
      return;
    }
    if (answer.error) {
      if (answerCode(answer.error) === 'AlreadyExists') form.setError('shortAddress', { message: USERNAME_TAKEN_TEXT });
      else toast.error(UNKNOWN_ERROR_TEXT);
      return;
    }
    handleStripeResponse(answer.data);
    onClose();
  };
}
