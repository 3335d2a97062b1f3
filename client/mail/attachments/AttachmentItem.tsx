import type { ReactNode } from 'react';
import { FileTypeIcon } from '../../kit/FileTypeIcon';
import { LIGHTBOX_GALLERY } from '../html/messageHtml';
import { fileBaseName, fileType, formatSize } from './attachmentFiles';

export interface AttachmentItemProps {
  filename: string;
  size?: number;
  variant?: 'medium' | 'small';
  maxWidth?: number;
  /** With a content type of an image or a PDF, the chip opens in the lightbox gallery. */
  lightbox?: { contentType: string; content?: string };
  hideType?: boolean;
  onDownload?: () => void;
  onClose?: () => void;
}

const opensInLightbox = (contentType: string) => contentType.includes('image') || contentType.includes('pdf');

/** Links a chip's icon and name into the lightbox gallery when its file is an image or a PDF. */
export function LightboxAttachmentWrapper({
  contentType,
  content,
  children,
}: {
  contentType: string;
  content?: string;
  children: ReactNode;
}) {
  if (!opensInLightbox(contentType)) return <>{children}</>;
  return (
    <a
      className="attachment-link"
      href={`data:${contentType};base64,${content ?? ''}`}
      data-lightbox={LIGHTBOX_GALLERY}
      data-type={contentType.includes('pdf') ? 'pdf' : undefined}
    >
      {children}
    </a>
  );
}

/** An attachment chip: type icon, name and (medium) size, with optional download and remove buttons. */
export function AttachmentItem({
  filename,
  size,
  variant = 'medium',
  maxWidth = 270,
  lightbox,
  hideType,
  onDownload,
  onClose,
}: AttachmentItemProps) {
  const isSmall = variant === 'small';
  const face = (
    <>
      <FileTypeIcon type={fileType(filename)} small={isSmall} />
      <span className="attachment-name" title={filename}>
        {hideType ? fileBaseName(filename) : filename}
      </span>
    </>
  );
  return (
    <div className={`attachment-item attachment-item-${variant}`} style={{ maxWidth }}>
      {lightbox ? (
        <LightboxAttachmentWrapper contentType={lightbox.contentType} content={lightbox.content}>
          {face}
        </LightboxAttachmentWrapper>
      ) : (
        face
      )}
      {!isSmall && size !== undefined ? <span className="attachment-size">{formatSize(size)}</span> : null}
      {onDownload ? (
        <button
          type="button"
          className="attachment-button"
          aria-label={`Download ${filename}`}
          onClick={(event) => {
            event.stopPropagation();
            onDownload();
          }}
        >
          ↓
        </button>
      ) : null}
      {onClose ? (
        <button type="button" className="attachment-button" aria-label={`Remove ${filename}`} onClick={onClose}>
          ×
        </button>
      ) : null}
    </div>
  );
}
