// Reply, reply all and forward on phones: the phone composer opens with the reply's values and the
// reader's completion callback.
import { useStore } from 'react-redux';
import { useNavigate } from 'react-router';
import { refetchThreads, updateMessage } from '../../core/api/messageCache';
import { APP_ROUTES } from '../../core/constants';
import type { Message, Participant, SubmitAnswer } from '../../core/records';
import { composerSlice } from '../../core/store/composerSlice';
import { useAppDispatch, type RootState } from '../../core/store/store';
import { getDefaultValuesForOpenComposer } from '../../composer/replyValues';
import { getCurrentHtml } from '../html/messageHtml';
import { batchOf, sendMessageChange } from '../messageRequests';
import type { ComposeMode } from './ReaderActions';

const named = (list: Message['to']): Participant[] | undefined =>
  list?.map((participant) => ({ ...participant, name: participant.name || participant.address }));

/** The message as a composer quotes it: its body as read (decrypted, sanitised), every recipient named. */
export function messageForComposer(message: Message, body: string): Message {
  return { ...message, html: [body], to: named(message.to), cc: named(message.cc), bcc: named(message.bcc) };
}

const isSubmitAnswer = (value: unknown): value is SubmitAnswer =>
  typeof value === 'object' && value !== null && 'id' in value && 'mailbox' in value;

export interface PhoneReplyTarget {
  message: Message;
  /** The conversation's other messages; thread entries pass none. */
  threads: Message[];
  isThreadEntry: boolean;
}

/**
 * Opens the phone composer for `mode`. After a send the draft link is dropped; a thread entry refreshes
 * the thread, the shown message gives way to the sent one. The callback runs once: a later composer must
 * not inherit it.
 */
export function usePhoneReply() {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const store = useStore<RootState>();

  const completion =
    ({ message, isThreadEntry }: PhoneReplyTarget) =>
    (...args: unknown[]) => {
      dispatch(composerSlice.actions.setSuccess(() => {}));
      if (message.draftReference) {
        void dispatch(sendMessageChange({ batch: batchOf([message]), detachDraftReference: true }));
        dispatch(updateMessage({ id: message.id, mailbox: message.mailbox, draftReference: null }));
      }
      if (isThreadEntry) {
        dispatch(refetchThreads());
        return;
      }
      const [sent] = args;
      if (isSubmitAnswer(sent)) navigate(APP_ROUTES.MESSAGE(sent.mailbox, sent.id));
    };

  return async (mode: ComposeMode, target: PhoneReplyTarget) => {
    const { user, alias } = store.getState();
    const body = await getCurrentHtml(target.message, { password: user.password, phrases: user.phrases });
    const quoted = messageForComposer(target.message, body);
    const values = getDefaultValuesForOpenComposer(mode, quoted, user.data, alias.data, target.threads);
    dispatch(composerSlice.actions.createComposer({ ...values }));
    dispatch(composerSlice.actions.setSuccess(completion(target)));
  };
}
