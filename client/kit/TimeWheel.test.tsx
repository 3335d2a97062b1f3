import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { TimeWheel, WHEEL_ROW_PX } from './TimeWheel';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function renderWheel() {
  const onChange = vi.fn();
  render(<TimeWheel hours={[9, 10, 11]} minutes={[0, 15, 30, 45]} hour={10} minute={15} onChange={onChange} />);
  return onChange;
}

/** A swipe that comes to rest `rows` rows down the column. */
function restOn(column: HTMLElement, rows: number) {
  column.scrollTop = rows * WHEEL_ROW_PX;
  fireEvent.scroll(column);
  act(() => void vi.advanceTimersByTime(200));
}

describe('TimeWheel', () => {
  it('marks the chosen hour and minute and centres them', () => {
    renderWheel();
    expect(screen.getByRole('option', { name: '10', selected: true })).toBeTruthy();
    expect(screen.getByRole('option', { name: '15', selected: true })).toBeTruthy();
    expect(screen.getByRole('listbox', { name: 'Hours' }).scrollTop).toBe(WHEEL_ROW_PX);
    expect(screen.getByRole('listbox', { name: 'Minutes' }).scrollTop).toBe(WHEEL_ROW_PX);
  });

  it('a tap on a row chooses it, keeping the other wheel', () => {
    const onChange = renderWheel();
    fireEvent.click(screen.getByRole('option', { name: '11' }));
    expect(onChange).toHaveBeenLastCalledWith({ hour: 11, minute: 15 });
    fireEvent.click(screen.getByRole('option', { name: '45' }));
    expect(onChange).toHaveBeenLastCalledWith({ hour: 10, minute: 45 });
  });

  it.each([
    ['on another row chooses it', 'Minutes', 3, { hour: 10, minute: 45 }],
    ['past the last row chooses the last', 'Hours', 7, { hour: 11, minute: 15 }],
    ['on the chosen row changes nothing', 'Hours', 1, null],
  ])('a swipe resting %s', (_case, wheel, rows, expected) => {
    vi.useFakeTimers();
    const onChange = renderWheel();
    restOn(screen.getByRole('listbox', { name: wheel }), rows);
    if (expected) expect(onChange).toHaveBeenCalledExactlyOnceWith(expected);
    else expect(onChange).not.toHaveBeenCalled();
  });
});
