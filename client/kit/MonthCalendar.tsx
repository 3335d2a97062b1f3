import { addMonths, endOfMonth, format, isSameDay, startOfDay, startOfMonth } from 'date-fns';
import { useState } from 'react';
import './monthCalendar.css';

export interface MonthCalendarProps {
  /** The chosen day, if any; the calendar opens on its month. */
  value: Date | null;
  /** Earliest and latest days that can be chosen. */
  min?: Date | null;
  max?: Date | null;
  onChoose: (day: Date) => void;
  label: string;
}

const WEEKDAYS = ['Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa', 'Su'];

/** A month grid in local days, Monday first. */
export function MonthCalendar({ value, min, max, onChoose, label }: MonthCalendarProps) {
  const [month, setMonth] = useState(() => startOfMonth(value ?? min ?? new Date()));
  const first = startOfMonth(month);
  const lead = (first.getDay() + 6) % 7;
  const count = endOfMonth(month).getDate();
  const days = Array.from({ length: count }, (_, index) => new Date(month.getFullYear(), month.getMonth(), index + 1));
  const lowest = min ? startOfDay(min) : null;
  const highest = max ? startOfDay(max) : null;
  const isOff = (day: Date) => (lowest !== null && day < lowest) || (highest !== null && day > highest);

  return (
    <div className="kit-calendar" role="group" aria-label={label}>
      <div className="kit-calendar-head">
        <button type="button" className="button-ghost" aria-label="Previous month" onClick={() => setMonth((at) => addMonths(at, -1))}>
          ‹
        </button>
        <span>{format(month, 'LLLL yyyy')}</span>
        <button type="button" className="button-ghost" aria-label="Next month" onClick={() => setMonth((at) => addMonths(at, 1))}>
          ›
        </button>
      </div>
      <div className="kit-calendar-grid">
        {WEEKDAYS.map((day) => (
          <span key={day} className="kit-calendar-weekday">
            {day}
          </span>
        ))}
        {Array.from({ length: lead }, (_, index) => (
          <span key={`lead-${index}`} />
        ))}
        {days.map((day) => (
          <button
            key={day.getDate()}
            type="button"
            disabled={isOff(day)}
            aria-label={format(day, 'd MMMM yyyy')}
            aria-pressed={value ? isSameDay(day, value) : false}
            className={value && isSameDay(day, value) ? 'kit-calendar-day kit-calendar-day-chosen' : 'kit-calendar-day'}
            onClick={() => onChoose(day)}
          >
            {day.getDate()}
          </button>
        ))}
      </div>
    </div>
  );
}
