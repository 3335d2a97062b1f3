import type { Attachment } from '../../core/records';
import { ImageLightbox } from '../html/ImageLightbox';
import { saveAttachment } from './attachmentFiles';
import { AttachmentItem } from './AttachmentItem';

/** The message's file attachments under its body, one gallery for its images and PDFs. */
export function ReaderAttachments({ attachments }: { attachments: readonly Attachment[] | null | undefined }) {
  const files = (attachments ?? []).filter((attachment) => attachment.disposition !== 'inline');
  if (files.length === 0) return null;
  return (
    <ImageLightbox className="reader-attachments">
      {files.map((attachment) => (
        <AttachmentItem
          key={attachment.id}
          filename={attachment.filename}
          size={attachment.size}
          lightbox={{ contentType: attachment.contentType, content: attachment.content }}
          onDownload={() => saveAttachment(attachment.filename, attachment.content ?? '')}
        />
      ))}
    </ImageLightbox>
  );
}
