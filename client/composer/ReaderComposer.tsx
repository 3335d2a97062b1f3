// The inline composer as the reader mounts it; the composer code loads only when it opens.
import { lazy, Suspense, useEffect, useMemo, useState, type ReactNode } from 'react';
import { messageApi } from '../core/api/messageApi';
import { refetchThreads, updateMessage } from '../core/api/messageCache';
import type { Message, SubmitAnswer } from '../core/records';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { sendMessageChange } from '../mail/messageRequests';
import type { ComposerValues } from './composerValues';
import { openComposer } from './openComposer';
import { getDefaultValuesForOpenComposer } from './replyValues';

const ComposerInline = lazy(() => import('./ComposerInline'));

/** A reply saved earlier under this message reopens with its own values. */
function useLinkedDraft(message: Message): ComposerValues | null {
  const dispatch = useAppDispatch();
  const link = message.draftReference;
  const [values, setValues] = useState<ComposerValues | null>(null);
  useEffect(() => {
    if (!link || message.composer) return;
    let isCurrent = true;
    const fetch = () =>
      dispatch(messageApi.endpoints.getMessage.initiate({ mailbox: link.mailbox, id: link.id }, { forceRefetch: true, subscribe: false })).unwrap();
    openComposer(fetch, dispatch, true)
      .then((draft) => {
        if (!isCurrent) return;
        setValues({
          ...draft,
          onlyA2a: message.encryptionType === 'a2a',
          isMobileInline: true,
          reference: { action: 'reply', mailbox: message.mailbox, id: message.id },
        });
      })
      .catch((error: { status?: unknown }) => {
        // The draft is gone: the message stops pointing at it.
        if (error?.status !== 404) return console.error('Failed to open draft: ', error);
        void dispatch(sendMessageChange({ batch: [{ mailbox: message.mailbox, uid: message.id }], detachDraftReference: true }));
        dispatch(updateMessage({ id: message.id, mailbox: message.mailbox, draftReference: null }));
      });
    return () => {
      isCurrent = false;
    };
  }, [link?.mailbox, link?.id, Boolean(message.composer)]);
  return link && !message.composer ? values : null;
}

/** The inline composer under a message while one is open (or a linked draft), else `actions`. */
export function ReaderComposer({ message, threads = [], actions }: { message: Message; threads?: Message[]; actions: ReactNode }) {
  const dispatch = useAppDispatch();
  const profile = useAppSelector((state) => state.user.data);
  const addresses = useAppSelector((state) => state.alias.data);
  const action = message.composer;
  const replyValues = useMemo(
    () => (action ? getDefaultValuesForOpenComposer(action, message, profile, addresses, threads) : null),
    [action, message.id, message.mailbox],
  );
  const draftValues = useLinkedDraft(message);
  const defaultValues = replyValues ?? draftValues;
  if (!defaultValues) return <>{actions}</>;

  const close = () => {
    if (message.draftReference) {
      void dispatch(sendMessageChange({ batch: [{ mailbox: message.mailbox, uid: message.id }], detachDraftReference: true }));
    }
    dispatch(updateMessage({ id: message.id, mailbox: message.mailbox, composer: undefined, draftReference: null }));
  };
  const onSuccess = (_result?: SubmitAnswer) => {
    close();
    dispatch(refetchThreads());
  };
  return (
    <Suspense fallback={<div className="reader-composer-loading" aria-busy="true" />}>
      <ComposerInline
        key={action ?? `draft-${message.draftReference?.id}`}
        message={message}
        defaultValues={defaultValues}
        onClose={close}
        onSuccess={onSuccess}
      />
    </Suspense>
  );
}
