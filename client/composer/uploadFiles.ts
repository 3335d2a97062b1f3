import type { UseFormReturn } from 'react-hook-form';
import { toast } from 'react-toastify';
import { getBase64FromFile } from '../mail/html/messageHtml';
import { checkUpload, isSupportedFile } from './attachmentRules';
import { COMPOSER_ERRORS, type ComposerAttachment, type ComposerValues } from './composerValues';

/** Adds files the user chose or dropped; refusals are toasts, a file that cannot be read drops the batch. */
export async function onUploadFiles(files: readonly File[] | null | undefined, form: UseFormReturn<ComposerValues>): Promise<void> {
  if (!files || files.length === 0) return;
  const current = form.getValues('attachments') ?? [];
  const { accepted, errors } = checkUpload(files, current);
  // The text is the toast id, so repeats do not stack.
  for (const text of errors) toast.error(text, { toastId: text });
  if (accepted.length === 0) return;
  let added: ComposerAttachment[];
  try {
    added = await Promise.all(
      accepted.map(async (file) => ({
        content: await getBase64FromFile(file),
        filename: file.name,
        contentDisposition: 'attachment' as const,
        size: file.size,
        contentType: file.type,
        id: crypto.randomUUID(),
      })),
    );
  } catch (error) {
    console.error('Failed to read attachments: ', error);
    return;
  }
  form.setValue('attachments', [...(form.getValues('attachments') ?? []), ...added], { shouldDirty: true, shouldValidate: true });
}

function naturalWidth(source: string): Promise<number> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image.naturalWidth);
    image.onerror = () => reject(new Error('The image cannot be shown'));
    image.src = source;
  });
}

/** Puts a picture at the end of the body as a data URL with its natural width. */
export async function uploadImageIntoBody(file: File | undefined, form: UseFormReturn<ComposerValues>): Promise<void> {
  if (!file) return;
  if (!isSupportedFile(file.name)) {
    toast.error(COMPOSER_ERRORS.ATTACHMENTS.TYPE, { toastId: COMPOSER_ERRORS.ATTACHMENTS.TYPE });
    return;
  }
  try {
    const source = await getBase64FromFile(file);
    const width = await naturalWidth(source);
    const html = form.getValues('html') ?? '';
    form.setValue('html', `${html}<div></div><img src="${source}" width="${width}">`, { shouldDirty: true });
  } catch (error) {
    console.error('Failed to add image: ', error);
  }
}
