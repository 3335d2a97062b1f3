// Field marks and feedback shared by the protection chooser and the protected send paths.
import type { UseFormReturn } from 'react-hook-form';
import { toast, type ToastOptions } from 'react-toastify';
import { isExistVelmorHost } from '../core/text';
import { COMPOSER_ERRORS, type ComposerRecipient, type ComposerValues, type RecipientType } from './composerValues';

export const SHAKE_DURATION_MS = 1000;
const RECIPIENT_FIELDS: RecipientType[] = ['to', 'cc', 'bcc'];

export interface RecipientMark {
  field: RecipientType;
  index: number;
  address: string;
}

/** Entries of To, Cc and Bcc that fail `test`, with their place in the form. */
export function recipientMarks(values: Pick<ComposerValues, RecipientType>, test: (recipient: ComposerRecipient) => boolean): RecipientMark[] {
  return RECIPIENT_FIELDS.flatMap((field) =>
    (values[field] ?? []).flatMap((recipient, index) => (test(recipient) ? [] : [{ field, index, address: recipient.address }])),
  );
}

/** Recipients that end-to-end protection cannot reach: every address outside the service. */
export const outsideServiceMarks = (values: Pick<ComposerValues, RecipientType>) =>
  recipientMarks(values, (recipient) => isExistVelmorHost(recipient.address));

/** Recipients whose address is one of `addresses`. */
export const marksOf = (values: Pick<ComposerValues, RecipientType>, addresses: ReadonlySet<string>) =>
  recipientMarks(values, (recipient) => !addresses.has(recipient.address));

/** Shows each mark on its chip, the address being the message. */
export function markRecipients(form: UseFormReturn<ComposerValues>, marks: readonly RecipientMark[]) {
  for (const { field, index, address } of marks) {
    form.setError(`${field}.${index}.address`, { type: 'email', message: address });
  }
}

/** An empty To gets its field error and the one toast that says so (not stacked). */
export function markEmptyTo(form: UseFormReturn<ComposerValues>, placement: ToastOptions = {}) {
  form.setError('to', { type: 'empty', message: COMPOSER_ERRORS.ENCRYPTED.TO });
  toast.error(COMPOSER_ERRORS.ENCRYPTED.TO, { ...placement, toastId: 'uniq' });
}

/** Password protection carries no attachment: say so and shake the list for a second. */
export function refuseAttachments(form: UseFormReturn<ComposerValues>, placement: ToastOptions = {}) {
  toast.error(COMPOSER_ERRORS.ATTACHMENTS.PASSWORD, placement);
  form.setValue('isShakingAttachments', true);
  setTimeout(() => form.setValue('isShakingAttachments', false), SHAKE_DURATION_MS);
}

/** Sets the protection and re-checks the form: the recipient rules depend on it. Marks go on after it settles. */
export async function setEncryption(form: UseFormReturn<ComposerValues>, encryption: ComposerValues['encryption']) {
  form.setValue('encryption', encryption, { shouldDirty: true });
  await form.trigger();
}
