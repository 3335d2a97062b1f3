import type { CSSProperties } from 'react';
import { useWatch, type UseFormReturn } from 'react-hook-form';
import { useCaptcha } from '../core/captcha/useCaptcha';
import { HCAPTCHA_SITE_KEYS } from '../core/config';
import { composerSlice, type ComposerEntry } from '../core/store/composerSlice';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { ComposerAttachments, EditorDropzone } from './ComposerAttachments';
import { ComposerEditor } from './ComposerEditor';
import { ComposerField } from './ComposerField';
import { ComposerActions, ComposerSubject, ComposerToolbar } from './ComposerParts';
import { ComposerStateProvider } from './ComposerStateProvider';
import type { ComposerValues, RecipientType } from './composerValues';
import { useAutosave } from './useAutosave';
import { useComposerForm } from './useComposerForm';
import { useCloseComposer } from './useCloseComposer';
import { useSubmit } from './useSubmit';
import './composer.css';

/** "Cc" and "Bcc" buttons, each while its field is hidden. */
export function RecipientToggles({ form }: { form: UseFormReturn<ComposerValues> }) {
  const [isShowCc, isShowBcc] = useWatch({ control: form.control, name: ['isShowCc', 'isShowBcc'] });
  return (
    <span className="composer-toggles">
      {isShowCc ? null : (
        <button type="button" onClick={() => form.setValue('isShowCc', true)}>
          Cc
        </button>
      )}
      {isShowBcc ? null : (
        <button type="button" onClick={() => form.setValue('isShowBcc', true)}>
          Bcc
        </button>
      )}
    </span>
  );
}

export function ShownRecipient({ type, form }: { type: Exclude<RecipientType, 'to'>; form: UseFormReturn<ComposerValues> }) {
  const isShown = useWatch({ control: form.control, name: type === 'cc' ? 'isShowCc' : 'isShowBcc' });
  return isShown ? <ComposerField type={type} form={form} /> : null;
}

/** Submits through the captcha: an invalid form goes to `onInvalid`, a valid one to `onSubmit` with the answer. */
export function useComposerSubmit(
  form: UseFormReturn<ComposerValues>,
  submit: ReturnType<typeof useSubmit>,
  autosave: ReturnType<typeof useAutosave>,
) {
  const captcha = useCaptcha(HCAPTCHA_SITE_KEYS.SEND);
  const handle = form.handleSubmit(async (values) => {
    // A draft saved meanwhile is the one this send replaces.
    await autosave.settle();
    const draft = { replaceDraftId: form.getValues('replaceDraftId'), mailbox: form.getValues('mailbox') };
    let answer = '';
    try {
      answer = await captcha.execute();
    } catch (error) {
      console.error('Captcha failed: ', error);
      return;
    }
    await submit.onSubmit({ ...values, ...draft, captcha: answer });
  }, submit.onInvalid);
  return { handle, captcha: captcha.element };
}

function ComposerWindow({ entry }: { entry: ComposerEntry }) {
  const dispatch = useAppDispatch();
  const openCount = useAppSelector((state) => state.composer.composers.filter((item) => !item.isCollapsed).length);
  const form = useComposerForm(entry);

  const { close, remove } = useCloseComposer(form, entry.id);
  const submit = useSubmit({ form, composerId: entry.id });
  const autosave = useAutosave(form);
  const { handle, captcha } = useComposerSubmit(form, submit, autosave);

  const subject = useWatch({ control: form.control, name: 'subject' });
  const isLoading = useWatch({ control: form.control, name: 'isLoading' });
  const setFlags = (isCollapsed: boolean, isExpanded: boolean) =>
    dispatch(composerSlice.actions.updateComposer({ id: entry.id, isCollapsed, isExpanded }));

  const onFullScreen = () => {
    if (openCount > 1) {
      // Room for this one: the second open window folds.
      // (done through the list so that the other window follows)
      dispatch((innerDispatch, getState) => {
        const open = (getState() as { composer: { composers: ComposerEntry[] } }).composer.composers.filter((item) => !item.isCollapsed);
        const second = open[1];
        if (second) innerDispatch(composerSlice.actions.updateComposer({ id: second.id, isCollapsed: true, isExpanded: false }));
      });
    }
    if (entry.isCollapsed) setFlags(false, false);
    else setFlags(false, !entry.isExpanded);
  };

  const classes = ['composer-window', entry.isCollapsed ? 'composer-window-collapsed' : '', entry.isExpanded && !entry.isCollapsed ? 'composer-window-expanded' : '', isLoading ? 'composer-window-loading' : ''];
  const style: CSSProperties = {};
  const window = (
    <form className={classes.filter(Boolean).join(' ')} style={style} onSubmit={handle} aria-label="Composer" noValidate>
      <ComposerToolbar
        title={subject || 'New message'}
        isCollapsed={entry.isCollapsed}
        isExpanded={entry.isExpanded}
        onCollapse={() => setFlags(true, false)}
        onFullScreen={onFullScreen}
        onClose={close}
      />
      <div className="composer-body" hidden={entry.isCollapsed}>
        <div className="composer-head">
          <ComposerField type="from" form={form} />
        </div>
        <div className="composer-to-row">
          <ComposerField type="to" form={form} />
          <RecipientToggles form={form} />
        </div>
        <ShownRecipient type="cc" form={form} />
        <ShownRecipient type="bcc" form={form} />
        <ComposerSubject form={form} />
        {isLoading ? (
          <div className="composer-editor-skeleton" />
        ) : (
          <EditorDropzone form={form}>
            <ComposerEditor form={form} />
          </EditorDropzone>
        )}
        <ComposerAttachments form={form} isExpanded={entry.isExpanded} />
        <ComposerActions form={form} onDelete={() => void remove()} />
        {captcha}
      </div>
    </form>
  );
  if (entry.isExpanded && !entry.isCollapsed) return <div className="composer-backdrop">{window}</div>;
  return window;
}

/** One composer window of the bottom-right row. */
export function Composer({ entry }: { entry: ComposerEntry }) {
  return (
    <ComposerStateProvider>
      <ComposerWindow entry={entry} />
    </ComposerStateProvider>
  );
}

export default Composer;
