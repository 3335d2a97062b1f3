// Opening a row: the reader, the secure-mode prompt first for end-to-end mail, the expired dialog for
// lapsed password mail, and (once the composer exists) a composer for drafts.
import { useCallback, useRef } from 'react';
import { useNavigate } from 'react-router';
import { toast } from 'react-toastify';
import { messageApi } from '../../core/api/messageApi';
import { APP_ROUTES, DEFAULT_MAILBOXES_PATH } from '../../core/constants';
import type { Message } from '../../core/records';
import { messageSlice } from '../../core/store/messageSlice';
import { uiSlice } from '../../core/store/uiSlice';
import { useAppDispatch, useAppSelector, type AppDispatch } from '../../core/store/store';
import { isExpiredMessage } from './messageHelpers';

const DRAFT_CLICK_GUARD_MS = 1000;

export type DraftOpener = (draft: Message, dispatch: AppDispatch) => void;

let draftOpener: DraftOpener | null = null;

/**
 * The composer registers how a fetched draft opens (its `openComposer`); until then a draft row only
 * fetches the draft.
 */
export function setDraftOpener(opener: DraftOpener | null): void {
  draftOpener = opener;
}

export const SECURE_MODE_PROMPT = {
  width: 500,
  title: 'Enter your password',
  description: 'To open Velmor encrypted emails, you need to enable secure mode by entering the password for your account.',
} as const;

export function useOpenMessage() {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const mailboxPath = useAppSelector((state) => state.mailbox.selected?.path);
  const isSecure = useAppSelector((state) => state.user.password !== null);
  const composers = useAppSelector((state) => state.composer.composers);
  const lastDraftClick = useRef(0);

  const openDraft = useCallback(
    async (message: Message) => {
      const now = Date.now();
      if (now - lastDraftClick.current < DRAFT_CLICK_GUARD_MS) return;
      lastDraftClick.current = now;
      if (composers.some((composer) => composer.defaultValues.replaceDraftId === message.id)) return;
      const answer = await dispatch(
        messageApi.endpoints.getMessage.initiate({ mailbox: message.mailbox, id: message.id }, { forceRefetch: true, subscribe: false }),
      );
      if ('error' in answer && answer.error) {
        console.error('Failed to fetch draft: ', answer.error);
        return;
      }
      if (answer.data) draftOpener?.(answer.data, dispatch);
    },
    [dispatch, composers],
  );

  return useCallback(
    (message: Message) => {
      dispatch(messageSlice.actions.setSelected([]));
      const reader = APP_ROUTES.MESSAGE(message.mailbox, message.id);
      if (mailboxPath === DEFAULT_MAILBOXES_PATH.DRAFTS) {
        if ((message.threadSize ?? 0) > 1) navigate(reader);
        else void openDraft(message);
        return;
      }
      if (message.encrypted && message.encryptionType === 'a2a' && !isSecure) {
        dispatch(
          uiSlice.actions.verifyPassword({
            ...SECURE_MODE_PROMPT,
            onSuccess: () => {
              toast('Secure mode is enabled', { theme: 'dark', position: 'top-center', closeButton: false, autoClose: 3000 });
              navigate(reader);
            },
          }),
        );
        return;
      }
      if (isExpiredMessage(message)) {
        dispatch(uiSlice.actions.expiredMessage());
        return;
      }
      navigate(reader);
    },
    [dispatch, navigate, mailboxPath, isSecure, openDraft],
  );
}
