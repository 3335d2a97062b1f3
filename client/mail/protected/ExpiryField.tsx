import type { TZDate } from '@date-fns/tz';
import { format } from 'date-fns';
import { useEffect, useRef, useState } from 'react';
import { InfoTip } from '../../kit/Tooltip';
import { MonthCalendar } from '../../kit/MonthCalendar';
import { dayOf, timeSteps, today, withDay, withTime, type Day } from './expiry';

const localDay = ({ year, month, day }: Day) => new Date(year, month, day);

/**
 * The read-only expiry date; pressing it opens a month calendar (no day before today) and the list
 * of times of the chosen day.
 */
export function ExpiryField({ value, zone, onChange }: { value: TZDate; zone: string; onChange: (expiry: TZDate) => void }) {
  const [isOpen, setIsOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const now = new Date();
  const chosenTime = format(value, 'HH:mm');

  useEffect(() => {
    if (!isOpen) return;
    const onPress = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setIsOpen(false);
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [isOpen]);

  return (
    <div className="field encrypt-expiry" ref={root}>
      <label className="dialog-label" htmlFor="encrypt-expiration">
        Expiration time
        <InfoTip content="You can change the expiration date or let the letter expire in 28 days. Expiration date will be set according to your timezone in Settings." />
      </label>
      <input
        id="encrypt-expiration"
        readOnly
        value={format(value, 'dd MMMM yyyy')}
        aria-haspopup="dialog"
        aria-expanded={isOpen}
        // On press, not on click: the field left behind may show its rule and move this one down.
        onMouseDown={() => setIsOpen((open) => !open)}
        onKeyDown={(event) => {
          if (event.key !== 'Enter' && event.key !== ' ' && event.key !== 'ArrowDown') return;
          event.preventDefault();
          setIsOpen(true);
        }}
      />
      {isOpen ? (
        <div className="encrypt-expiry-popup">
          <MonthCalendar
            label="Expiration date"
            value={localDay(dayOf(value))}
            min={localDay(today(now, zone))}
            onChoose={(day) => onChange(withDay(value, dayOf(day), new Date(), zone))}
          />
          <ul className="encrypt-expiry-times" aria-label="Expiration time of day">
            {timeSteps(dayOf(value), now, zone).map((time) => (
              <li key={time}>
                <button
                  type="button"
                  aria-pressed={time === chosenTime}
                  className={time === chosenTime ? 'encrypt-expiry-time encrypt-expiry-time-chosen' : 'encrypt-expiry-time'}
                  onClick={() => {
                    onChange(withTime(value, time, zone));
                    setIsOpen(false);
                  }}
                >
                  {time}
                </button>
              </li>
            ))}
          </ul>
        </div>
      ) : null}
    </div>
  );
}
