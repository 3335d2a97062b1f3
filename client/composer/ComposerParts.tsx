import { useWatch, type UseFormReturn } from 'react-hook-form';
import { Spinner } from '../kit/Spinner';
import { CloseIcon, ExpandIcon, MinusIcon, ShrinkIcon, TrashIcon } from '../mail/icons';
import { ComposerAttachButton, ComposerUploadImage } from './ComposerAttachments';
import { ComposerEncryption } from './ComposerEncryption';
import { useToolbarFlag } from './ComposerEditor';
import { writeToolbarFlag } from './editorSettings';
import type { ComposerValues } from './composerValues';

/** "Subject:" and its line; `withAttach` (the phone composer, once loaded) adds the attach button after it. */
export function ComposerSubject({ form, withAttach = false }: { form: UseFormReturn<ComposerValues>; withAttach?: boolean }) {
  return (
    <div className="composer-subject">
      <label className="composer-subject-line">
        <span className="composer-label">Subject:</span>
        <input
          {...form.register('subject')}
          aria-label="Subject"
          autoComplete="off"
          onBlur={(event) => {
            event.currentTarget.scrollLeft = event.currentTarget.scrollWidth;
            void form.register('subject').onBlur(event);
          }}
        />
      </label>
      {withAttach ? <ComposerAttachButton form={form} /> : null}
    </div>
  );
}

export interface WindowToolbarProps {
  title: string;
  isCollapsed: boolean;
  isExpanded: boolean;
  onCollapse: () => void;
  onFullScreen: () => void;
  onClose: () => void;
}

export function ComposerToolbar({ title, isCollapsed, isExpanded, onCollapse, onFullScreen, onClose }: WindowToolbarProps) {
  return (
    <div className="composer-toolbar">
      <span className="composer-title">{title}</span>
      <span className="composer-toolbar-buttons">
        {isCollapsed ? null : (
          <button type="button" aria-label="Collapse" title="Collapse" onClick={onCollapse}>
            <MinusIcon size={18} />
          </button>
        )}
        <button type="button" aria-label={isExpanded ? 'Exit full screen' : 'Full screen'} title={isExpanded ? 'Exit full screen' : 'Full screen'} onClick={onFullScreen}>
          {isExpanded ? <ShrinkIcon size={18} /> : <ExpandIcon size={18} />}
        </button>
        <button type="button" aria-label="Close" title="Close" onClick={onClose}>
          <CloseIcon size={18} />
        </button>
      </span>
    </div>
  );
}

/** Send and the protection menu on the left; attach, toolbar flag, image and delete on the right. */
export function ComposerActions({ form, onDelete, isInline = false }: { form: UseFormReturn<ComposerValues>; onDelete: () => void; isInline?: boolean }) {
  const [isLoading, encryption, isEncryptedContent, onlyA2a] = useWatch({ control: form.control, name: ['isLoading', 'encryption', 'isEncryptedContent', 'onlyA2a'] });
  const isToolbarShown = useToolbarFlag();
  const isSubmitting = form.formState.isSubmitting;
  if (isLoading) return <div className="composer-actions composer-actions-skeleton" aria-busy="true" />;
  return (
    <div className={isInline ? 'composer-actions composer-actions-inline' : 'composer-actions'}>
      <div className="composer-actions-left">
        <button type="submit" className="composer-send" title="Send message" disabled={isSubmitting}>
          {isSubmitting ? <Spinner size={16} /> : null}
          {encryption && encryption !== 'a2a' ? 'Set password' : 'Send'}
        </button>
        {onlyA2a || isEncryptedContent ? null : <ComposerEncryption form={form} />}
      </div>
      <div className="composer-actions-right">
        {isEncryptedContent ? null : <ComposerAttachButton form={form} />}
        <button type="button" className={isToolbarShown ? 'composer-aa composer-aa-active' : 'composer-aa'} aria-label="Formatting" title="Formatting" onClick={() => writeToolbarFlag(!isToolbarShown)}>
          Aa
        </button>
        {isEncryptedContent ? null : <ComposerUploadImage form={form} />}
        <button type="button" className="composer-delete" aria-label="Delete" title="Delete" onClick={onDelete}>
          <TrashIcon size={20} />
        </button>
      </div>
    </div>
  );
}
