import { useId, useState, type ReactNode } from 'react';

export interface TooltipProps {
  content: ReactNode;
  /** Where the bubble sits relative to the trigger. */
  placement?: 'top' | 'right' | 'bottom';
  children: ReactNode;
}

/** A bubble shown while the trigger is hovered or focused. */
export function Tooltip({ content, placement = 'top', children }: TooltipProps) {
  const [isOpen, setIsOpen] = useState(false);
  const id = useId();
  return (
    <span
      className="kit-tooltip-anchor"
      aria-describedby={isOpen ? id : undefined}
      onMouseEnter={() => setIsOpen(true)}
      onMouseLeave={() => setIsOpen(false)}
      onFocus={() => setIsOpen(true)}
      onBlur={() => setIsOpen(false)}
    >
      {children}
      {isOpen ? (
        <span role="tooltip" id={id} className={`kit-tooltip kit-tooltip-${placement}`}>
          {content}
        </span>
      ) : null}
    </span>
  );
}

/** The round "i" that carries an explanatory tooltip. */
export function InfoTip({ content, placement = 'right' }: { content: ReactNode; placement?: TooltipProps['placement'] }) {
  return (
    <Tooltip content={content} placement={placement}>
      <button type="button" className="kit-info" aria-label="More information">
        i
      </button>
    </Tooltip>
  );
}
