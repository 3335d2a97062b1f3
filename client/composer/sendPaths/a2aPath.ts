import { toast } from 'react-toastify';
import { lookupPublicKey, sendPlain } from '../composerRequests';
import { COMPOSER_ERRORS } from '../composerValues';
import { markRecipients, marksOf } from '../protectionRules';
import type { SendPathRun } from './sendContext';

/** End-to-end: needs secure mode; a recipient without a published key stops the whole send. */
export const sendA2aMessage: SendPathRun = async (context, values, body) => {
  const { password, phrases } = context.getState().user;
  if (!password || !phrases) return;
  // The key code carries a wasm module: loaded on first use.
  const { buildA2aMessage } = await import('./a2aMessage');
  const built = await buildA2aMessage(body, password, phrases, (address) => lookupPublicKey(context.dispatch, address));
  if (!built) return;
  if (!built.success) {
    toast.error(COMPOSER_ERRORS.ENCRYPTED.EXIST, context.placement);
    markRecipients(context.form, marksOf(context.form.getValues(), new Set(built.failedAddresses)));
    return;
  }
  const result = await sendPlain(context.dispatch, built.message);
  await context.deleteReplacedDraft(values);
  await context.onComplete(result);
  if (values.toast) context.openLinkToast('Message sent securely', result, { type: 'success', theme: 'dark' });
  context.cleanUp();
};
