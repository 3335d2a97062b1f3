import { useEffect, useRef } from 'react';
import './timeWheel.css';

/** Height of one row; the row centred in the column is the chosen one. */
export const WHEEL_ROW_PX = 40;
/** A scroll that has been quiet this long has come to rest. */
const SETTLE_MS = 120;

const twoDigits = (value: number) => String(value).padStart(2, '0');

interface WheelColumnProps {
  label: string;
  values: readonly number[];
  value: number;
  onChange: (value: number) => void;
}

/** One scrolling column that snaps to its rows; a tap on a row or a swipe that rests on it chooses it. */
function WheelColumn({ label, values, value, onChange }: WheelColumnProps) {
  const column = useRef<HTMLUListElement>(null);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const index = Math.max(0, values.indexOf(value));

  // The chosen row comes to the centre whenever the choice or the rows change.
  useEffect(() => {
    const list = column.current;
    if (list && Math.round(list.scrollTop / WHEEL_ROW_PX) !== index) list.scrollTop = index * WHEEL_ROW_PX;
  }, [index, values]);

  useEffect(() => () => clearTimeout(timer.current), []);

  const onScroll = () => {
    clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      const list = column.current;
      if (!list) return;
      const rested = values[Math.min(values.length - 1, Math.max(0, Math.round(list.scrollTop / WHEEL_ROW_PX)))];
      if (rested !== undefined && rested !== value) onChange(rested);
    }, SETTLE_MS);
  };

  return (
    <ul ref={column} className="kit-wheel-column" role="listbox" aria-label={label} onScroll={onScroll}>
      {values.map((entry) => (
        <li
          key={entry}
          role="option"
          aria-selected={entry === value}
          className={entry === value ? 'kit-wheel-row kit-wheel-row-chosen' : 'kit-wheel-row'}
          onClick={() => onChange(entry)}
        >
          {twoDigits(entry)}
        </li>
      ))}
    </ul>
  );
}

export interface TimeWheelProps {
  /** The hours that can be chosen, in order. */
  hours: readonly number[];
  /** The minutes that can be chosen within the chosen hour, in order. */
  minutes: readonly number[];
  hour: number;
  minute: number;
  onChange: (time: { hour: number; minute: number }) => void;
}

/** Two wheels, hours and minutes, turned by touch, by the scroll wheel or by a tap on a row. */
export function TimeWheel({ hours, minutes, hour, minute, onChange }: TimeWheelProps) {
  return (
    <div className="kit-wheel" role="group" aria-label="Time">
      <WheelColumn label="Hours" values={hours} value={hour} onChange={(next) => onChange({ hour: next, minute })} />
      <span className="kit-wheel-colon" aria-hidden="true">
        :
      </span>
      <WheelColumn label="Minutes" values={minutes} value={minute} onChange={(next) => onChange({ hour, minute: next })} />
    </div>
  );
}
