import { uiSlice, type EncryptFileValues } from '../../core/store/uiSlice';
import { sendPlain } from '../composerRequests';
import { markEmptyTo } from '../protectionRules';
import { dialogDetails, type SendPathRun } from './sendContext';

/**
 * As a password-protected file: the dialog asks for the password and runs the send. Its step resolves
 * `false` when it refuses (no recipient) and rejects when the request fails, so the dialog stays open.
 * The phone composer asked for the password when the protection was chosen: it sends at once.
 */
export const sendFileMessage: SendPathRun = async (context, values, body) => {
  const { dispatch, form, placement } = context;
  if (!body.to?.length) markEmptyTo(form, placement);

  const send = async ({ password, hint }: EncryptFileValues): Promise<boolean> => {
    if (!body.to?.length) {
      markEmptyTo(form, placement);
      form.setValue('encryptionValues', { ...form.getValues('encryptionValues'), password, hint });
      return false;
    }
    const { buildFileMessage } = await import('./fileMessage');
    const result = await sendPlain(dispatch, await buildFileMessage(body, { password, hint }));
    await context.onComplete(result);
    await context.deleteReplacedDraft(values);
    context.cleanUp();
    context.openLinkToast('Message sent', result);
    return true;
  };

  const stored = values.encryptionValues ?? {};
  if (context.isMobile && stored.password) {
    await send({ password: stored.password, hint: stored.hint ?? '' });
    return;
  }
  dispatch(
    uiSlice.actions.modalEncryptFile({
      isOpen: true,
      defaultValues: { password: stored.password ?? '', hint: stored.hint ?? '' },
      details: dialogDetails(body),
      onSuccess: send,
      onCancel: (typed) => form.setValue('encryptionValues', { ...form.getValues('encryptionValues'), ...typed }),
    }),
  );
};
