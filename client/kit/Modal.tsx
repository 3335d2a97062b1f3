import type { ReactNode } from 'react';
import { isMobile } from '../core/device';

export interface ModalProps {
  /** Accessible name; shown as the heading unless `hideTitle`. */
  title: string;
  hideTitle?: boolean;
  description?: ReactNode;
  /** Desktop width in pixels; a sheet on the mobile layout is always full width. */
  width?: number;
  onClose: () => void;
  /** The cross in the corner (desktop only). */
  isShowClose?: boolean;
  className?: string;
  children: ReactNode;
}

/** A dialog: a centred modal on the desktop layout, a bottom sheet on mobile. */
export function Modal({ title, hideTitle, description, width = 450, onClose, isShowClose = true, className, children }: ModalProps) {
  return (
    <div
      className="dialog-backdrop"
      // Only a press that starts on the backdrop closes: a text selection dragged out of the dialog does not.
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-label={title}
        className={['dialog', isMobile ? 'dialog-sheet' : '', className].filter(Boolean).join(' ')}
        style={isMobile ? undefined : { width: `min(${width}px, 100%)` }}
      >
        {isShowClose && !isMobile ? (
          <button type="button" className="dialog-close" aria-label="Close" onClick={onClose}>
            ×
          </button>
        ) : null}
        {hideTitle ? null : <h2 className="dialog-title">{title}</h2>}
        {description ? <p className="dialog-description">{description}</p> : null}
        {children}
      </div>
    </div>
  );
}
