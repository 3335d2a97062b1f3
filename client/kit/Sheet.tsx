import { useEffect, useRef, type ReactNode } from 'react';
import { createPortal } from 'react-dom';

/** Sheets opened from another sheet pass a higher level so they stack above it. */
export const SHEET_LEVEL = 20;
/** A drag of the handle further down than this closes the sheet. */
const DRAG_CLOSE_PX = 80;
/** Open sheets in the order they opened: Escape closes only the last one. */
const openSheets: object[] = [];

export interface SheetProps {
  /** Accessible name; shown as the heading unless `hideTitle`. */
  title: string;
  hideTitle?: boolean;
  description?: ReactNode;
  onClose: () => void;
  /** Stacking level: a higher one draws above a lower one. */
  level?: number;
  className?: string;
  children: ReactNode;
}

/** A panel sliding up from the bottom edge of the page (mobile layout). */
export function Sheet({ title, hideTitle, description, onClose, level = SHEET_LEVEL, className, children }: SheetProps) {
  const panel = useRef<HTMLDivElement>(null);
  const dragStart = useRef<number | null>(null);
  const latestClose = useRef(onClose);
  latestClose.current = onClose;

  useEffect(() => {
    const token = {};
    openSheets.push(token);
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && openSheets[openSheets.length - 1] === token) latestClose.current();
    };
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('keydown', onKey);
      openSheets.splice(openSheets.indexOf(token), 1);
    };
  }, []);

  const moveBy = (offset: number) => {
    if (panel.current) panel.current.style.transform = offset > 0 ? `translateY(${offset}px)` : '';
  };

  // Portalled to the body so that no ancestor's stacking context caps its level.
  return createPortal(
    <div
      className="sheet-backdrop"
      style={{ zIndex: level }}
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div ref={panel} role="dialog" aria-modal="true" aria-label={title} className={['sheet', className].filter(Boolean).join(' ')}>
        <div
          className="sheet-handle"
          aria-hidden="true"
          onPointerDown={(event) => {
            dragStart.current = event.clientY;
            event.currentTarget.setPointerCapture(event.pointerId);
          }}
          onPointerMove={(event) => {
            if (dragStart.current !== null) moveBy(event.clientY - dragStart.current);
          }}
          onPointerUp={(event) => {
            const start = dragStart.current;
            dragStart.current = null;
            moveBy(0);
            if (start !== null && event.clientY - start > DRAG_CLOSE_PX) onClose();
          }}
          onPointerCancel={() => {
            dragStart.current = null;
            moveBy(0);
          }}
        />
        {hideTitle ? null : <h2 className="sheet-title">{title}</h2>}
        {description ? <p className="sheet-description">{description}</p> : null}
        {children}
      </div>
    </div>,
    document.body,
  );
}
