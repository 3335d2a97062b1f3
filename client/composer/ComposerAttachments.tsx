import { useRef, type ReactNode } from 'react';
import { useDropzone } from 'react-dropzone';
import { useWatch, type UseFormReturn } from 'react-hook-form';
import { AttachmentItem } from '../mail/attachments/AttachmentItem';
import { ClipIcon, ImageIcon } from '../mail/icons';
import type { ComposerValues } from './composerValues';
import { onUploadFiles, uploadImageIntoBody } from './uploadFiles';

/** The files under the editor, each with its remove button. */
export function ComposerAttachments({ type = 'base', isExpanded = false, form }: { type?: 'base' | 'inline'; isExpanded?: boolean; form: UseFormReturn<ComposerValues> }) {
  const attachments = useWatch({ control: form.control, name: 'attachments' }) ?? [];
  const isShaking = useWatch({ control: form.control, name: 'isShakingAttachments' });
  if (attachments.length === 0) return null;
  const classes = ['composer-attachments', `composer-attachments-${type}`, isExpanded ? 'composer-attachments-expanded' : '', isShaking ? 'composer-attachments-shaking' : ''];
  const remove = (id: string) =>
    form.setValue('attachments', (form.getValues('attachments') ?? []).filter((entry) => entry.id !== id), { shouldDirty: true, shouldValidate: true });
  return (
    <ul className={classes.filter(Boolean).join(' ')} aria-label="Attachments">
      {attachments.map((attachment) => (
        <li key={attachment.id}>
          <AttachmentItem filename={attachment.filename} size={attachment.size} variant="small" onClose={() => remove(attachment.id)} />
        </li>
      ))}
    </ul>
  );
}

/** The editor area takes dropped files; a click does not open a picker. */
export function EditorDropzone({ children, form }: { children: ReactNode; form: UseFormReturn<ComposerValues> }) {
  const { getRootProps, isDragActive } = useDropzone({
    noClick: true,
    noKeyboard: true,
    onDrop: (files) => void onUploadFiles(files, form),
  });
  return (
    <div {...getRootProps({ className: 'composer-dropzone' })}>
      {children}
      {isDragActive ? <div className="composer-drop-overlay">Drop files here</div> : null}
    </div>
  );
}

/** A hidden file picker cleared after each use, so the same file can be chosen again. */
function FilePicker({ label, className, accept, multiple, onFiles, children }: { label: string; className: string; accept?: string; multiple: boolean; onFiles: (files: File[]) => void; children: ReactNode }) {
  const input = useRef<HTMLInputElement>(null);
  return (
    <>
      <button type="button" className={className} title={label} aria-label={label} onClick={() => input.current?.click()}>
        {children}
      </button>
      <input
        ref={input}
        type="file"
        hidden
        multiple={multiple}
        accept={accept}
        data-testid={`${className}-input`}
        onChange={(event) => {
          onFiles(Array.from(event.target.files ?? []));
          event.target.value = '';
        }}
      />
    </>
  );
}

export function ComposerAttachButton({ form }: { form: UseFormReturn<ComposerValues> }) {
  return (
    <FilePicker label="Attachment" className="composer-attach" multiple onFiles={(files) => void onUploadFiles(files, form)}>
      <ClipIcon size={20} />
    </FilePicker>
  );
}

export function ComposerUploadImage({ form }: { form: UseFormReturn<ComposerValues> }) {
  return (
    <FilePicker label="Upload image" className="composer-upload-image" accept="image/*" multiple={false} onFiles={(files) => void uploadImageIntoBody(files[0], form)}>
      <ImageIcon size={20} />
    </FilePicker>
  );
}
