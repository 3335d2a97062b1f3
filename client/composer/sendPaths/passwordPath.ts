import { uiSlice, type EncryptPasswordValues } from '../../core/store/uiSlice';
import { sendPasswordMessage } from '../composerRequests';
import { markEmptyTo, refuseAttachments } from '../protectionRules';
import { buildPasswordMessageBody, buildPasswordMessageContent, passwordMessageDate } from './passwordMessage';
import { dialogDetails, type SendPathRun } from './sendContext';

/**
 * By password: nothing attached, not even an inline image; the dialog asks for password, hint and expiry
 * and runs the send. Its step resolves `false` when it refuses (no recipient); a failed send is only logged.
 */
export const sendPasswordProtected: SendPathRun = async (context, values, body) => {
  const { dispatch, form, placement } = context;
  if (!body.to?.length) markEmptyTo(form, placement);
  if (body.attachments.length > 0) {
    refuseAttachments(form, placement);
    return;
  }

  const send = async ({ password, hint, expiration }: EncryptPasswordValues): Promise<boolean> => {
    if (!body.to?.length) {
      markEmptyTo(form, placement);
      form.setValue('encryptionValues', { ...form.getValues('encryptionValues'), password, hint, expiration });
      return false;
    }
    try {
      const date = passwordMessageDate(new Date(), context.getState().user.data?.timezone);
      const content = buildPasswordMessageContent(values, body, { expiration, hint }, date);
      const result = await sendPasswordMessage(dispatch, await buildPasswordMessageBody(content, password));
      await context.onComplete(result);
      await context.deleteReplacedDraft(values);
      context.cleanUp();
      context.openLinkToast('Message sent securely', result);
    } catch (error) {
      console.error('Failed to send password message: ', error);
    }
    return true;
  };

  const stored = values.encryptionValues ?? {};
  dispatch(
    uiSlice.actions.modalEncryptPassword({
      isOpen: true,
      defaultValues: { password: stored.password ?? '', hint: stored.hint ?? '', expiration: stored.expiration ?? '' },
      details: dialogDetails(body),
      onSuccess: send,
      onCancel: (typed) => form.setValue('encryptionValues', { ...form.getValues('encryptionValues'), ...typed }),
    }),
  );
};
