import { sendPlain } from '../composerRequests';
import type { SendPathRun } from './sendContext';

export const sendPlainMessage: SendPathRun = async (context, values, body) => {
  const result = await sendPlain(context.dispatch, body);
  await context.onComplete(result);
  await context.deleteReplacedDraft(values);
  context.cleanUp();
  if (values.toast) context.openLinkToast('Message sent', result);
};
