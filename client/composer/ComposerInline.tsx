import { useEffect, useMemo, useRef, useState } from 'react';
import { useForm, useWatch, type UseFormReturn } from 'react-hook-form';
import type { Message, SubmitAnswer } from '../core/records';
import { composerSlice } from '../core/store/composerSlice';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { Popover } from '../kit/Popover';
import { ExpandIcon } from '../mail/icons';
import { RecipientToggles, ShownRecipient, useComposerSubmit } from './Composer';
import { ComposerAttachments, EditorDropzone } from './ComposerAttachments';
import { ComposerEditor } from './ComposerEditor';
import { ComposerField } from './ComposerField';
import { ComposerActions } from './ComposerParts';
import { ComposerStateProvider } from './ComposerStateProvider';
import { carriedAttachments, COMPOSER_INLINE_REFERENCE_OPTIONS, type ComposerAction, type ComposerValues } from './composerValues';
import { COMPOSER_DEFAULT_HTML } from './editorSettings';
import { generateForward } from '../mail/html/messageHtml';
import { getInlineRecipientSummary, getSwitchedRecipients } from './replyValues';
import { nextComposerId } from './openComposer';
import { useAutosave } from './useAutosave';
import { useCloseComposer } from './useCloseComposer';
import { composerResolver } from './useComposerForm';
import { useSubmit } from './useSubmit';
import './composer.css';

export function ComposerInlineRecipient({ form }: { form: UseFormReturn<ComposerValues> }) {
  const [from, to, cc, bcc] = useWatch({ control: form.control, name: ['from', 'to', 'cc', 'bcc'] });
  const { text, badge } = getInlineRecipientSummary({ from, to, cc, bcc });
  return (
    <div className="composer-inline-summary" data-testid="composer-inline-summary">
      {text}
      {badge ? <span className="composer-inline-badge">{badge}</span> : null}
    </div>
  );
}

/** The switch between reply, reply all and forward. */
export function ComposerInlineReference({ message, form }: { message: Message; form: UseFormReturn<ComposerValues> }) {
  const addresses = useAppSelector((state) => state.alias.data);
  const [isOpen, setIsOpen] = useState(false);
  const reference = useWatch({ control: form.control, name: 'reference' });
  const current = reference?.action ?? 'reply';
  const options = COMPOSER_INLINE_REFERENCE_OPTIONS.filter(
    (option) => (option.label !== 'replyAll' || (message.to?.length ?? 0) > 1) && (option.label !== 'forward' || !message.encryptionType),
  );
  const choose = (action: ComposerAction) => {
    setIsOpen(false);
    const { to, cc } = getSwitchedRecipients(action, message, form.getValues('from')?.address, addresses);
    form.setValue('reference', { action, mailbox: message.mailbox, id: message.id });
    if (cc.length > 0) form.setValue('isShowCc', true);
    form.setValue('cc', cc, { shouldValidate: true });
    form.setValue('to', to, { shouldValidate: true });
    if (action === 'forward') {
      form.setValue('html', generateForward(message));
      form.setValue('attachments', carriedAttachments(message.attachments));
      form.setValue('focus', true);
    }
  };
  const title = COMPOSER_INLINE_REFERENCE_OPTIONS.find((option) => option.label === current)?.title ?? 'Reply';
  return (
    <Popover
      isOpen={isOpen}
      onOpenChange={setIsOpen}
      label="Reply type"
      trigger={(props) => (
        <button type="button" className="composer-reference" {...props} disabled={Boolean(form.getValues('isEncryptedContent'))} aria-label={`Reply type: ${title}`}>
          {title} ▾
        </button>
      )}
    >
      <ul className="composer-reference-list">
        {options.map((option) => (
          <li key={option.label}>
            <button type="button" onClick={() => choose(option.label)}>
              {option.title} {option.label === current ? '✓' : ''}
            </button>
          </li>
        ))}
      </ul>
    </Popover>
  );
}

export function ComposerInlineFields({ message, form, onExpand }: { message: Message; form: UseFormReturn<ComposerValues>; onExpand: () => void }) {
  const focus = useWatch({ control: form.control, name: 'focus' });
  const isEncryptedContent = form.getValues('isEncryptedContent');
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const onPress = (event: MouseEvent) => {
      if (!form.getValues('focus') || root.current?.contains(event.target as Node)) return;
      // A menu of the fields lives in a portal: presses there stay inside.
      if ((event.target as Element).closest?.('.composer-select__menu')) return;
      const { errors } = form.formState;
      if (errors.to || errors.cc || errors.bcc) return;
      form.setValue('focus', false);
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [form]);

  return (
    <div className="composer-inline-fields" ref={root}>
      <ComposerInlineReference message={message} form={form} />
      <div className="composer-inline-right" onClick={() => form.setValue('focus', true)}>
        {focus ? (
          <>
            <ComposerField type="from" form={form} isInline />
            <ComposerField type="to" form={form} readOnly={Boolean(isEncryptedContent)} />
            <ShownRecipient type="cc" form={form} />
            <ShownRecipient type="bcc" form={form} />
          </>
        ) : (
          <ComposerInlineRecipient form={form} />
        )}
      </div>
      {isEncryptedContent ? null : (
        <div className="composer-inline-toolbar">
          <RecipientToggles form={form} />
          <button type="button" onClick={onExpand} aria-label="Expand" title="Expand">
            <ExpandIcon size={18} />
          </button>
        </div>
      )}
    </div>
  );
}

export interface ComposerInlineProps {
  message: Message;
  defaultValues: ComposerValues;
  onClose: () => void;
  onSuccess: (result?: SubmitAnswer) => unknown;
}

function ComposerInlineForm({ message, defaultValues, onClose, onSuccess }: ComposerInlineProps) {
  const dispatch = useAppDispatch();
  const defaults = useMemo<ComposerValues>(
    () => ({
      attachments: [],
      isShowCc: (defaultValues.cc?.length ?? 0) > 0,
      isShowBcc: (defaultValues.bcc?.length ?? 0) > 0,
      html: COMPOSER_DEFAULT_HTML,
      ...defaultValues,
    }),
    [],
  );
  const form = useForm<ComposerValues>({ mode: 'all', resolver: composerResolver, defaultValues: defaults });
  const root = useRef<HTMLFormElement>(null);
  const { remove } = useCloseComposer(form, '', onClose);
  const submit = useSubmit({ form, composerId: '', onComplete: onSuccess });
  const autosave = useAutosave(form, !defaultValues.isEncryptedContent);
  const { handle, captcha } = useComposerSubmit(form, submit, autosave);

  useEffect(() => {
    root.current?.scrollIntoView({ behavior: 'smooth', block: 'center' });
  }, []);

  const expand = () => {
    dispatch(composerSlice.actions.createComposer({ ...form.getValues(), id: nextComposerId() } as Record<string, unknown>));
    onClose();
  };

  return (
    <form ref={root} className="composer-inline" onSubmit={handle} aria-label="Reply composer" noValidate>
      <ComposerInlineFields message={message} form={form} onExpand={expand} />
      {/* An answer from the encrypted-content page carries no files. */}
      {defaultValues.isEncryptedContent ? (
        <ComposerEditor form={form} />
      ) : (
        <>
          <EditorDropzone form={form}>
            <ComposerEditor form={form} />
          </EditorDropzone>
          <ComposerAttachments type="inline" form={form} />
        </>
      )}
      <ComposerActions form={form} onDelete={() => void remove()} isInline />
      {captcha}
    </form>
  );
}

/** A reply, reply to all or forward written under the message in the reader. */
export function ComposerInline(props: ComposerInlineProps) {
  return (
    <ComposerStateProvider>
      <ComposerInlineForm {...props} />
    </ComposerStateProvider>
  );
}

export default ComposerInline;
