import { useEffect, useRef, type ReactNode } from 'react';

export interface PopoverProps {
  isOpen: boolean;
  onOpenChange: (isOpen: boolean) => void;
  /** The element that toggles the panel. */
  trigger: (props: { onClick: () => void; 'aria-expanded': boolean; 'aria-haspopup': 'dialog' }) => ReactNode;
  /** Which edges of the trigger and the panel line up. */
  align?: 'left' | 'right';
  /** Gap between the trigger and the panel, in pixels. */
  offset?: number;
  label: string;
  children: ReactNode;
}

/** A panel below its trigger; a press outside it or Escape closes it. */
export function Popover({ isOpen, onOpenChange, trigger, align = 'left', offset = 8, label, children }: PopoverProps) {
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!isOpen) return;
    const onPress = (event: MouseEvent) => {
      if (root.current && !root.current.contains(event.target as Node)) onOpenChange(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onOpenChange(false);
    };
    document.addEventListener('mousedown', onPress);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onPress);
      document.removeEventListener('keydown', onKey);
    };
  }, [isOpen, onOpenChange]);

  return (
    <div className="kit-popover-anchor" ref={root}>
      {trigger({ onClick: () => onOpenChange(!isOpen), 'aria-expanded': isOpen, 'aria-haspopup': 'dialog' })}
      {isOpen ? (
        <div
          role="dialog"
          aria-label={label}
          className={`kit-popover kit-popover-${align}`}
          style={{ top: `calc(100% + ${offset}px)` }}
        >
          {children}
        </div>
      ) : null}
    </div>
  );
}
