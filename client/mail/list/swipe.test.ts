import { describe, expect, it } from 'vitest';
import { passesTrash, swipeOutcome, type SwipeOpen, type SwipeOutcome } from './swipe';

describe('swipeOutcome', () => {
  const cases: [number, SwipeOpen, SwipeOutcome][] = [
    // closed row
    [0, null, 'close'],
    [60, null, 'close'],
    [61, null, 'open-left'],
    [200, null, 'open-left'],
    [201, null, 'toggle-read'],
    [-100, null, 'close'],
    [-101, null, 'open-right'],
    [-240, null, 'open-right'],
    [-241, null, 'trash'],
    // open on the left: a shorter drag right toggles, a drag left only closes
    [100, 'left', 'open-left'],
    [101, 'left', 'toggle-read'],
    [30, 'left', 'close'],
    [-300, 'left', 'close'],
    // open on the right: a shorter drag left trashes, a drag right only closes
    [-60, 'right', 'close'],
    [-61, 'right', 'trash'],
    [300, 'right', 'close'],
  ];
  it.each(cases)('x = %i from %s gives %s', (x, open, outcome) => {
    expect(swipeOutcome(x, open)).toBe(outcome);
  });
});

describe('passesTrash', () => {
  it.each([
    [-241, null, true],
    [-240, null, false],
    [-61, 'right', true],
    [-500, 'left', false],
  ] as [number, SwipeOpen, boolean][])('x = %i from %s: %s', (x, open, armed) => {
    expect(passesTrash(x, open)).toBe(armed);
  });
});
