import { useEffect, useMemo, useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { messageApi } from '../../core/api/messageApi';
import { updateMessage } from '../../core/api/messageCache';
import { APP_ROUTES, DEFAULT_MAILBOXES_PATH } from '../../core/constants';
import { isMobile } from '../../core/device';
import type { Message } from '../../core/records';
import { messageSlice } from '../../core/store/messageSlice';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { ReaderAttachments } from '../attachments/ReaderAttachments';
import { getCurrentIntro } from '../list/messageHelpers';
import { ReaderContent } from '../html/ReaderContent';
import { ReaderComposer } from '../../composer/ReaderComposer';
import { ReaderActions, type ComposeMode } from './ReaderActions';
import { ReaderMenu } from './ReaderMenu';
import { ReaderRecipient } from './ReaderRecipient';
import { refetchMessages, sendMessageChange } from '../messageRequests';
import { ReaderSkeleton, ReaderThreads, type OpenEntries } from './ReaderThreads';
import { ReaderSubject } from './ReaderSubject';
import { sortThreads, type ThreadOrder } from './sortThreads';
import { usePhoneReply } from './usePhoneReply';
import { useReader } from './useReader';
import './reader.css';

/** The preview line of a collapsed thread entry, told whether the sender is one of the account's addresses. */
function useIntro() {
  const addresses = useAppSelector((state) => state.alias.data);
  return useMemo(() => {
    const mine = new Set(addresses.map((address) => address.address.toLowerCase()));
    return (message: Message) =>
      getCurrentIntro({
        intro: message.intro,
        encryption: message.encryptionType,
        isMyAddress: mine.has(message.from.address.toLowerCase()),
      });
  }, [addresses]);
}

const sameMessage = (a: Pick<Message, 'id' | 'mailbox'>, b: Pick<Message, 'id' | 'mailbox'>) =>
  String(a.id) === String(b.id) && a.mailbox === b.mailbox;

/** One message with the rest of its conversation. */
export function ReaderPage() {
  const intro = useIntro();
  const { mailbox: routeMailbox = '', id: routeId = '' } = useParams();
  const navigate = useNavigate();
  const dispatch = useAppDispatch();
  const mailboxes = useAppSelector((state) => state.mailbox.data);
  const drafts = mailboxes.find((mailbox) => mailbox.path === DEFAULT_MAILBOXES_PATH.DRAFTS);
  const isDraftRoute = drafts !== undefined && drafts.id === routeMailbox;
  const [order, setOrder] = useState<ThreadOrder>('default');
  const [openEntries, setOpenEntries] = useState<OpenEntries>({});
  const threadState = {
    openEntries,
    setOpen: (key: string, isOpen: boolean) => setOpenEntries((entries) => ({ ...entries, [key]: isOpen })),
  };

  // Signed out, the layout is on its way to sign-in: ask nothing.
  const token = useAppSelector((state) => state.user.token);
  const shown = messageApi.useGetMessageQuery(
    { mailbox: routeMailbox, id: routeId },
    { skip: !token, refetchOnMountOrArgChange: true },
  );
  const message = shown.currentData;
  const thread = messageApi.useGetThreadsQuery(
    { threadId: message?.thread ?? '', messageId: routeId },
    { skip: !message?.thread, refetchOnMountOrArgChange: true },
  );

  useEffect(() => {
    if (shown.isError) navigate(APP_ROUTES.MAILBOX(routeMailbox), { replace: true });
  }, [shown.isError, routeMailbox, navigate]);

  // Thread messages selected here are no selection of the list: leaving by any way (the browser's back
  // button too) drops them, as "Back" does.
  useEffect(
    () => () => {
      dispatch(messageSlice.actions.setSelected([]));
    },
    [dispatch],
  );

  // Opening marks just this message seen, read or not, and refreshes the list behind it.
  const arrivedId = message ? `${message.mailbox}/${message.id}` : null;
  useEffect(() => {
    if (!message) return;
    if (!isDraftRoute) {
      void dispatch(sendMessageChange({ batch: [{ mailbox: message.mailbox, uid: message.id }], seen: true }));
      // The record arrived before the change: the toolbar must offer "Mark as unread" now.
      if (!message.seen) dispatch(updateMessage({ id: message.id, mailbox: message.mailbox, seen: true }));
    }
    void dispatch(refetchMessages(routeMailbox, true));
  }, [arrivedId]);

  // A draft is never shown: go to the message it replies to, or to any other of its thread.
  useEffect(() => {
    if (!isDraftRoute || !thread.data) return;
    const results = thread.data.results ?? [];
    const target =
      results.find((entry) => String(entry.draftReference?.id) === routeId) ?? results.find((entry) => entry.mailbox !== drafts?.id);
    if (target) navigate(APP_ROUTES.MESSAGE(target.mailbox, target.id), { replace: true });
  }, [isDraftRoute, thread.data, routeId]);

  const others = useMemo(
    () =>
      message
        ? (thread.data?.results ?? []).filter((entry) => !sameMessage(entry, message) && entry.mailbox !== drafts?.id)
        : [],
    [thread.data, message, drafts?.id],
  );
  const groups = useMemo(() => (message ? sortThreads(others, message, order) : { above: [], below: [] }), [others, message, order]);
  const gate = useReader(message, { isDraft: isDraftRoute, onCancel: () => navigate(APP_ROUTES.MAILBOX(routeMailbox)) });
  const phoneReply = usePhoneReply();

  const isLoading = !message || shown.isFetching || (Boolean(message.thread) && thread.isFetching && !thread.data);
  if (isLoading || gate === 'pending') {
    return (
      <section className="reader-page">
        <ReaderSkeleton />
      </section>
    );
  }

  const compose = (mode: ComposeMode) =>
    isMobile
      ? void phoneReply(mode, { message, threads: others, isThreadEntry: false })
      : dispatch(updateMessage({ id: message.id, mailbox: message.mailbox, composer: mode }));
  const actions = <ReaderActions message={message} hasOtherMessages={others.length > 0} onCompose={compose} />;
  const mailbox = mailboxes.find((candidate) => candidate.id === message.mailbox);
  return (
    <section className="reader-page" aria-label="Message">
      <ReaderMenu message={message} threadMessages={others} order={order} onOrderChange={setOrder} />
      <div className="reader-scroll">
        <ReaderSubject message={message} mailbox={mailbox} />
        <ReaderThreads entries={groups.above} intro={intro} state={threadState} />
        <ReaderRecipient
          message={message}
          isExpanded
          onReply={() => compose('reply')}
          onForward={message.encryptionType ? undefined : () => compose('forward')}
        />
        <ReaderContent message={message} />
        <ReaderAttachments attachments={message.attachments} />
        {isMobile ? null : <hr />}
        <ReaderThreads entries={groups.below} intro={intro} state={threadState} />
        {/* Phones answer in the phone composer, never inline. */}
        {isMobile ? actions : <ReaderComposer message={message} threads={others} actions={actions} />}
      </div>
    </section>
  );
}
