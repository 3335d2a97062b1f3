// What every send path gets from the composer that runs it.
import type { UseFormReturn } from 'react-hook-form';
import type { ToastOptions } from 'react-toastify';
import type { EncryptDetails } from '../../core/store/uiSlice';
import type { AppDispatch, RootState } from '../../core/store/store';
import type { OutgoingMessage, SubmitAnswer } from '../../core/records';
import type { ComposerValues } from '../composerValues';

export interface SendContext {
  dispatch: AppDispatch;
  getState: () => RootState;
  form: UseFormReturn<ComposerValues>;
  /** Where the paths' toasts go (top centre on phones). */
  placement: ToastOptions;
  /** The phone composer: protection values set in advance may be used without asking again. */
  isMobile?: boolean;
  onClose: () => void;
  onComplete: (result?: SubmitAnswer) => unknown;
  /** Deletes the draft this message replaces, if any; a failure is only logged. */
  deleteReplacedDraft: (values: ComposerValues) => Promise<void>;
  /** Closes the composer, removes its entry, resets the form and refreshes the list behind it. */
  cleanUp: () => void;
  /** A toast that opens the sent message when clicked. */
  openLinkToast: (text: string, result: SubmitAnswer, options?: ToastOptions) => void;
}

export type SendPathRun = (context: SendContext, values: ComposerValues, body: OutgoingMessage) => Promise<void>;

type DetailsSource = Pick<OutgoingMessage, 'from' | 'to'> & Partial<Pick<OutgoingMessage, 'cc' | 'bcc' | 'subject'>>;

/** What the protection dialogs show of the message about to go. */
export function dialogDetails(body: DetailsSource): EncryptDetails {
  return { from: body.from, to: body.to ?? [], cc: body.cc ?? [], bcc: body.bcc ?? [], subject: body.subject || 'No subject' };
}
