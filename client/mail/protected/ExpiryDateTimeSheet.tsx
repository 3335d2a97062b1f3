import type { TZDate } from '@date-fns/tz';
import { format } from 'date-fns';
import { useState } from 'react';
import { MonthCalendar } from '../../kit/MonthCalendar';
import { Sheet } from '../../kit/Sheet';
import { TimeWheel } from '../../kit/TimeWheel';
import { DIALOG_SHEET_LEVEL } from './EncryptDialogParts';
import { dayOf, fitToWheel, today, wheelSteps, withDay, withTime, type Day } from './expiry';

const localDay = ({ year, month, day }: Day) => new Date(year, month, day);
const twoDigits = (value: number) => String(value).padStart(2, '0');

/** "Set date & time": a calendar and the time wheel; only "Set date and time" keeps the choice. */
function ExpiryDateTimeSheet({ value, zone, onSet, onClose }: { value: TZDate; zone: string; onSet: (expiry: TZDate) => void; onClose: () => void }) {
  const [draft, setDraft] = useState(() => fitToWheel(value, new Date(), zone));
  const now = new Date();
  const hours = wheelSteps(dayOf(draft), now, zone);
  const chosenHour = hours.find(({ hour }) => hour === draft.getHours()) ?? hours[0];
  const first = today(now, zone);
  // Late in the evening today has no hour left on the wheel.
  const earliestDay = wheelSteps(first, now, zone).length > 0 ? localDay(first) : new Date(first.year, first.month, first.day + 1);

  const setTime = ({ hour, minute }: { hour: number; minute: number }) => {
    const minutes = hours.find((entry) => entry.hour === hour)?.minutes ?? [];
    const kept = minutes.includes(minute) ? minute : minutes[0];
    if (kept !== undefined) setDraft(withTime(draft, `${twoDigits(hour)}:${twoDigits(kept)}`, zone));
  };

  return (
    <Sheet title="Set date & time" level={DIALOG_SHEET_LEVEL} className="expiry-sheet" onClose={onClose}>
      <div className="expiry-sheet-row">
        <span>Date</span>
        <strong>{format(draft, 'EEEE, d MMMM yyyy')}</strong>
      </div>
      <MonthCalendar
        label="Expiration date"
        value={localDay(dayOf(draft))}
        min={earliestDay}
        onChoose={(day) => setDraft(fitToWheel(withDay(draft, dayOf(day), new Date(), zone), new Date(), zone))}
      />
      <div className="expiry-sheet-row">
        <span>Time</span>
        <strong>{format(draft, 'HH:mm')}</strong>
      </div>
      <TimeWheel
        hours={hours.map(({ hour }) => hour)}
        minutes={chosenHour?.minutes ?? []}
        hour={draft.getHours()}
        minute={draft.getMinutes()}
        onChange={setTime}
      />
      <div className="dialog-actions">
        <button
          type="button"
          onClick={() => {
            onSet(draft);
            onClose();
          }}
        >
          Set date and time
        </button>
      </div>
    </Sheet>
  );
}

/** The phone's expiry field: date and time in one read-only field that opens "Set date & time". */
export function ExpiryDateTimeField({ value, zone, onChange }: { value: TZDate; zone: string; onChange: (expiry: TZDate) => void }) {
  const [isOpen, setIsOpen] = useState(false);
  return (
    <div className="field encrypt-expiry">
      <label className="dialog-label" htmlFor="encrypt-expiration">
        Expiration date
      </label>
      <input id="encrypt-expiration" readOnly value={format(value, "dd MMMM yyyy 'at' HH:mm")} aria-haspopup="dialog" onClick={() => setIsOpen(true)} />
      {isOpen ? <ExpiryDateTimeSheet value={value} zone={zone} onSet={onChange} onClose={() => setIsOpen(false)} /> : null}
    </div>
  );
}
