// How far a row was dragged decides what a swipe does. Offsets are the finger's travel since the touch
// began, in pixels; positive is to the right.

/** Which side of the row rests open: its left action (dragged right) or its right actions (dragged left). */
export type SwipeOpen = 'left' | 'right' | null;

export type SwipeOutcome = 'toggle-read' | 'open-left' | 'trash' | 'open-right' | 'close';

export const SWIPE = {
  /** Past this the row slides out right and toggles its read state; less is needed from open-left. */
  READ: 200,
  READ_FROM_LEFT: 100,
  OPEN_LEFT: 60,
  /** Past this the row slides out left and goes to Trash; less is needed from open-right. */
  TRASH: -240,
  TRASH_FROM_RIGHT: -60,
  OPEN_RIGHT: -100,
  /** Where an open row rests. */
  LEFT_REST: 74,
  RIGHT_REST: -222,
  /** A row that slid out comes back after this; the trash runs this long after its threshold was passed. */
  SETTLE_MS: 1000,
  /** Travel before the drag locks to one axis. */
  LOCK_PX: 8,
} as const;

export function trashThreshold(open: SwipeOpen): number {
  return open === 'right' ? SWIPE.TRASH_FROM_RIGHT : SWIPE.TRASH;
}

/** Whether a drag this far arms the trash (never from a row open on the left). */
export function passesTrash(x: number, open: SwipeOpen): boolean {
  return open !== 'left' && x < trashThreshold(open);
}

/** The outcome of a drag of `x` pixels when the finger lifts. */
export function swipeOutcome(x: number, open: SwipeOpen): SwipeOutcome {
  if (open !== 'right') {
    if (x > (open === 'left' ? SWIPE.READ_FROM_LEFT : SWIPE.READ)) return 'toggle-read';
    if (x > SWIPE.OPEN_LEFT) return 'open-left';
  }
  if (passesTrash(x, open)) return 'trash';
  if (open !== 'left' && x < SWIPE.OPEN_RIGHT) return 'open-right';
  return 'close';
}

/** Where the row rests in a given open state. */
export function restOffset(open: SwipeOpen): number {
  if (open === 'left') return SWIPE.LEFT_REST;
  if (open === 'right') return SWIPE.RIGHT_REST;
  return 0;
}
