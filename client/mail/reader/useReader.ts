import { useEffect, useState } from 'react';
import { messageApi } from '../../core/api/messageApi';
import { updateMessage } from '../../core/api/messageCache';
import type { Message } from '../../core/records';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { uiSlice } from '../../core/store/uiSlice';
import { isExpired, openPasswordContent } from '../protected/unlockPasswordMessage';

export const SECURE_MODE_PROMPT = {
  title: 'Enter your password',
  description: 'To open Velmor encrypted emails, you need to enable secure mode by entering the password for your account.',
};

export interface ReaderGateOptions {
  /** A collapsed thread entry is not gated until it opens. */
  isCollapsed?: boolean;
  /** A message in Drafts is never shown. */
  isDraft?: boolean;
  /** Called when a prompt is cancelled: back to the mailbox, or collapse the entry. */
  onCancel: () => void;
}

/**
 * Holds a protected message back until it may be shown: an end-to-end message asks for the account
 * password (secure mode), a password message for its own password. "pending" while a prompt is open.
 */
export function useReader(message: Message | undefined, { isCollapsed = false, isDraft = false, onCancel }: ReaderGateOptions) {
  const dispatch = useAppDispatch();
  const password = useAppSelector((state) => state.user.password);
  const profile = useAppSelector((state) => state.user.data);
  const timezone = profile?.timezone;
  const [isPending, setIsPending] = useState(false);
  const [unlockedId, setUnlockedId] = useState<string | null>(null);
  const messageId = message ? `${message.mailbox}/${message.id}` : null;

  useEffect(() => {
    if (!message || isCollapsed || unlockedId === messageId) return;
    const cancel = () => {
      setIsPending(false);
      onCancel();
    };
    const unlocked = () => {
      setIsPending(false);
      setUnlockedId(messageId);
    };

    if (message.encryptionType === 'a2a' && !password) {
      setIsPending(true);
      dispatch(uiSlice.actions.verifyPassword({ ...SECURE_MODE_PROMPT, width: 450, onSuccess: unlocked, onCancel: cancel }));
      return;
    }
    if (message.encryptionType !== 'password' || !message.encryptedContent) return;

    const { key, hint, expiredAt } = message.encryptedContent;
    const showExpired = () => dispatch(uiSlice.actions.expiredMessage({ onCancel: cancel }));
    setIsPending(true);
    // The expiry is read in the account's time zone: wait for the profile.
    if (!profile) return;
    if (isExpired(expiredAt, timezone)) {
      showExpired();
      return;
    }
    dispatch(
      uiSlice.actions.modalUnlockMessage({
        hint,
        onCancel: cancel,
        onSuccess: async (typed: unknown) => {
          const fetchContent = () =>
            dispatch(messageApi.endpoints.getPasswordEncryptedContent.initiate(key, { subscribe: false, forceRefetch: true })).unwrap();
          const result = await openPasswordContent(fetchContent, String(typed));
          if (result.status === 'wrong-password') return false;
          if (result.status === 'expired') {
            showExpired();
            return true;
          }
          dispatch(updateMessage({ id: message.id, mailbox: message.mailbox, html: [result.html] }));
          unlocked();
          return true;
        },
      }),
    );
    // Runs again only when the kind of protection or the message changes, the entry opens or the profile arrives.
  }, [message?.encryptionType, messageId, isCollapsed, Boolean(profile)]);

  return isDraft || isPending ? 'pending' : 'ready';
}
