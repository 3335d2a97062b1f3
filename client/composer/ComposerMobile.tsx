// The phone composer: one full-height sheet showing the first composer of the list.
import { useWatch, type UseFormReturn } from 'react-hook-form';
import type { ComposerEntry } from '../core/store/composerSlice';
import { useAppSelector } from '../core/store/store';
import { Sheet, SHEET_LEVEL } from '../kit/Sheet';
import { Spinner } from '../kit/Spinner';
import { SentIcon } from '../mail/icons';
import { ShownRecipient, useComposerSubmit } from './Composer';
import { ComposerAttachButton, ComposerAttachments } from './ComposerAttachments';
import { ComposerEditor } from './ComposerEditor';
import { ComposerEncryptionMobile } from './ComposerEncryptionMobile';
import { ComposerField } from './ComposerField';
import { ComposerSubject } from './ComposerParts';
import { ComposerStateProvider } from './ComposerStateProvider';
import type { ComposerValues } from './composerValues';
import { useAutosave } from './useAutosave';
import { useComposerForm } from './useComposerForm';
import { useSubmit } from './useSubmit';
import './composer.css';
import './composerMobile.css';

/** "Cancel", the subject (or "New message") as title, and the send icon; skeletons while loading. */
export function ComposerToolbarMobile({ title, isLoading, isSubmitting, onCancel }: { title: string; isLoading: boolean; isSubmitting: boolean; onCancel: () => void }) {
  return (
    <div className="composer-mobile-toolbar">
      <button type="button" className="composer-mobile-cancel" onClick={onCancel}>
        Cancel
      </button>
      {isLoading ? (
        <span className="composer-mobile-skeleton" aria-busy="true" />
      ) : (
        <>
          <span className="composer-title">{title}</span>
          <button type="submit" className="composer-mobile-send" aria-label="Send message" title="Send message" disabled={isSubmitting}>
            {isSubmitting ? <Spinner size={20} /> : <SentIcon size={22} />}
          </button>
        </>
      )}
    </div>
  );
}

/** Links under To revealing Cc and Bcc, each while its field is hidden. */
function RecipientLinks({ form }: { form: UseFormReturn<ComposerValues> }) {
  const [isShowCc, isShowBcc] = useWatch({ control: form.control, name: ['isShowCc', 'isShowBcc'] });
  if (isShowCc && isShowBcc) return null;
  return (
    <div className="composer-mobile-links">
      {isShowCc ? null : (
        <button type="button" className="link-button" onClick={() => form.setValue('isShowCc', true)}>
          Cc
        </button>
      )}
      {!isShowCc && !isShowBcc ? <span aria-hidden="true">·</span> : null}
      {isShowBcc ? null : (
        <button type="button" className="link-button" onClick={() => form.setValue('isShowBcc', true)}>
          Bcc
        </button>
      )}
    </div>
  );
}

function ComposerMobile({ entry, onClose }: { entry: ComposerEntry; onClose: () => void }) {
  const onSuccess = useAppSelector((state) => state.composer.onSuccess);
  const form = useComposerForm(entry, { emptyPlaceholderBody: true });
  const [subject, isLoading, reference, isEncryptedContent, isMobileInline] = useWatch({
    control: form.control,
    name: ['subject', 'isLoading', 'reference', 'isEncryptedContent', 'isMobileInline'],
  });
  const submit = useSubmit({ isMobile: true, form, composerId: entry.id, onClose, onComplete: onSuccess });
  const autosave = useAutosave(form, !isEncryptedContent);
  const { handle, captcha } = useComposerSubmit(form, submit, autosave);

  return (
    <form className={isLoading ? 'composer-mobile composer-mobile-loading' : 'composer-mobile'} onSubmit={handle} aria-label="Composer" noValidate>
      <ComposerToolbarMobile title={subject || 'New message'} isLoading={Boolean(isLoading)} isSubmitting={form.formState.isSubmitting} onCancel={onClose} />
      <div className="composer-mobile-fields">
        <ComposerField type="from" form={form} />
        <ComposerField type="to" form={form} readOnly={Boolean(isEncryptedContent)} />
        {isEncryptedContent ? null : <RecipientLinks form={form} />}
        <ShownRecipient type="cc" form={form} />
        <ShownRecipient type="bcc" form={form} />
        {reference ? null : <ComposerSubject form={form} withAttach={!isLoading} />}
        {isEncryptedContent ? null : <ComposerEncryptionMobile form={form} />}
      </div>
      {isLoading ? <div className="composer-editor-skeleton" /> : <ComposerEditor form={form} />}
      <ComposerAttachments form={form} />
      {isMobileInline && !isEncryptedContent ? (
        <div className="composer-mobile-attach">
          <ComposerAttachButton form={form} />
        </div>
      ) : null}
      {captcha}
    </form>
  );
}

/** The phone composer's sheet lies below the sheets it opens (its dialogs, the protection chooser). */
const COMPOSER_SHEET_LEVEL = SHEET_LEVEL - 1;

/** The phone composer of one entry in its full-height sheet; `onClose` closes it and empties the list. */
export function ComposerMobileSheet({ entry, onClose }: { entry: ComposerEntry; onClose: () => void }) {
  return (
    <Sheet title="Composer" hideTitle level={COMPOSER_SHEET_LEVEL} className="composer-mobile-sheet" onClose={onClose}>
      <ComposerStateProvider>
        <ComposerMobile entry={entry} onClose={onClose} />
      </ComposerStateProvider>
    </Sheet>
  );
}

export default ComposerMobileSheet;
