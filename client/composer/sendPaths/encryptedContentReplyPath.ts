import { replyPasswordMessage } from '../composerRequests';
import type { SendPathRun } from './sendContext';

/** An answer from the encrypted-content page: sent in clear through the content key, nothing else follows. */
export const replyToEncryptedContent: SendPathRun = async (context, values, body) => {
  await replyPasswordMessage(context.dispatch, {
    from: body.from.address,
    to: body.to?.find((recipient) => recipient.address)?.address ?? '',
    subject: body.subject ?? '',
    key: values.key ?? '',
    html: body.html,
  });
  await context.onComplete();
  context.onClose();
};
