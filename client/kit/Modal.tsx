import type { ReactNode } from 'react';
import { isMobile } from '../core/device';
import { Sheet } from './Sheet';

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
  /** Stacking level of the sheet on the mobile layout. */
  level?: number;
  children: ReactNode;
}

/** A dialog: a centred modal on the desktop layout, a bottom sheet on mobile. */
export function Modal({ title, hideTitle, description, width = 450, onClose, isShowClose = true, className, level, children }: ModalProps) {
  if (isMobile) {
    return (
      <Sheet title={title} hideTitle={hideTitle} description={description} onClose={onClose} level={level} className={className}>
        {children}
      </Sheet>
    );
  }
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
        className={['dialog', className].filter(Boolean).join(' ')}
        style={{ width: `min(${width}px, 100%)` }}
      >
        {isShowClose ? (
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
