// Send: validation feedback, the choice of path, and the finishing steps every path shares.
import { useNavigate } from 'react-router';
import { useStore } from 'react-redux';
import { toast, type ToastOptions } from 'react-toastify';
import type { FieldErrors, UseFormReturn } from 'react-hook-form';
import { APP_ROUTES } from '../core/constants';
import type { SubmitAnswer } from '../core/records';
import { composerSlice } from '../core/store/composerSlice';
import { useAppDispatch, type RootState } from '../core/store/store';
import { getBodyFromComposerValues } from './composerBody';
import { deleteDraft, refreshSelectedList } from './composerRequests';
import { COMPOSER_ERRORS, type ComposerValues } from './composerValues';
import { sendA2aMessage } from './sendPaths/a2aPath';
import { replyToEncryptedContent } from './sendPaths/encryptedContentReplyPath';
import { sendFileMessage } from './sendPaths/filePath';
import { sendPasswordProtected } from './sendPaths/passwordPath';
import { sendPlainMessage } from './sendPaths/plainPath';
import type { SendContext, SendPathRun } from './sendPaths/sendContext';

export interface SubmitOptions {
  isMobile?: boolean;
  form: UseFormReturn<ComposerValues>;
  composerId: string;
  onClose?: () => void;
  onComplete?: (result?: SubmitAnswer) => unknown;
}

export type SendPath = 'encryptedContentReply' | 'a2a' | 'file' | 'password' | 'plain';

export function chooseSendPath(values: Pick<ComposerValues, 'isEncryptedContent' | 'encryption'>): SendPath {
  if (values.isEncryptedContent) return 'encryptedContentReply';
  if (values.encryption === 'a2a') return 'a2a';
  if (values.encryption === 'file') return 'file';
  if (values.encryption === 'password') return 'password';
  return 'plain';
}

const SEND_PATHS: Record<SendPath, SendPathRun> = {
  encryptedContentReply: replyToEncryptedContent,
  a2a: sendA2aMessage,
  file: sendFileMessage,
  password: sendPasswordProtected,
  plain: sendPlainMessage,
};

type RecipientErrors = { message?: string; root?: { message?: string } } & Record<string, unknown>;

/** The toasts for an invalid form: the list-level message first, then one for bad entries. */
export function invalidFormToasts(errors: FieldErrors<ComposerValues>, encryption: ComposerValues['encryption']): string[] {
  const fields = [errors.to, errors.cc, errors.bcc] as unknown as (RecipientErrors | undefined)[];
  if (!fields.some(Boolean)) return [];
  const listMessage = fields.map((field) => field?.message ?? field?.root?.message).find(Boolean);
  const hasEntryErrors = fields.some((field) => field && Object.keys(field).some((key) => /^\d+$/.test(key)));
  return [
    ...(listMessage ? [listMessage] : []),
    ...(hasEntryErrors ? [encryption === 'a2a' ? COMPOSER_ERRORS.ENCRYPTED.PASSWORD : COMPOSER_ERRORS.ENCRYPTED.EMAILS] : []),
  ];
}

/** A request that never reached the service, or a refused captcha, gets its toast; anything else stays silent. */
export function sendFailureText(error: unknown): string | null {
  const failure = error as { status?: unknown; data?: { error?: string } } | null;
  if (failure?.status === 'FETCH_ERROR') return 'Submit ops are rate limited';
  if (failure?.data?.error === 'Invalid captcha token') return 'Captcha is not passed';
  return null;
}

export function useSubmit({ isMobile = false, form, composerId, onClose = () => {}, onComplete = async () => {} }: SubmitOptions) {
  const dispatch = useAppDispatch();
  const store = useStore<RootState>();
  const navigate = useNavigate();
  const placement: ToastOptions = isMobile ? { position: 'top-center' } : {};

  const context: SendContext = {
    dispatch,
    getState: store.getState,
    form,
    placement,
    isMobile,
    onClose,
    onComplete,
    deleteReplacedDraft: async (values) => {
      if (!values.mailbox || !values.replaceDraftId) return;
      try {
        await deleteDraft(dispatch, values.mailbox, values.replaceDraftId);
      } catch (error) {
        console.error('Failed to delete draft: ', error);
      }
    },
    cleanUp: () => {
      onClose();
      dispatch(composerSlice.actions.removeComposer(composerId));
      form.reset();
      void refreshSelectedList(dispatch, store.getState);
    },
    openLinkToast: (text, result, options = { type: 'info' }) =>
      toast(text, { ...placement, ...options, onClick: () => navigate(APP_ROUTES.MESSAGE(result.mailbox, result.id)) }),
  };

  const onSubmit = async (values: ComposerValues) => {
    try {
      await SEND_PATHS[chooseSendPath(values)](context, values, getBodyFromComposerValues(values));
    } catch (error) {
      const text = sendFailureText(error);
      if (text) toast.error(text, placement);
      else console.error('Failed to send message: ', error);
    }
  };

  const onInvalid = (errors: FieldErrors<ComposerValues>) => {
    console.error('Composer form is invalid: ', Object.keys(errors).join(', '));
    for (const text of invalidFormToasts(errors, form.getValues('encryption'))) toast.error(text, placement);
  };

  return { onSubmit, onInvalid };
}
