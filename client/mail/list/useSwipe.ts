// A row's horizontal drag on touch screens, locked to the axis it starts along. Vertical drags are
// left to the page's scroll.
import { useEffect, useRef, useState, type TouchEvent } from 'react';
import { messageSlice } from '../../core/store/messageSlice';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { passesTrash, restOffset, SWIPE, swipeOutcome, type SwipeOpen } from './swipe';

interface Drag {
  startX: number;
  startY: number;
  axis: 'x' | 'y' | null;
  x: number;
}

export interface SwipeActions {
  onToggleSeen: () => void;
  onTrash: () => void;
}

export interface Swipe {
  open: SwipeOpen;
  /** The row's offset, or "out-left"/"out-right" while it has slid off the screen. */
  position: number | 'out-left' | 'out-right';
  isDragging: boolean;
  close: () => void;
  touchHandlers: {
    onTouchStart: (event: TouchEvent) => void;
    onTouchMove: (event: TouchEvent) => void;
    onTouchEnd: () => void;
    onTouchCancel: () => void;
  };
}

export function useSwipe(id: number, actions: SwipeActions): Swipe {
  const dispatch = useAppDispatch();
  const active = useAppSelector((state) => state.message.active);
  const [open, setOpen] = useState<SwipeOpen>(null);
  const [position, setPosition] = useState<Swipe['position']>(0);
  const [isDragging, setIsDragging] = useState(false);
  const drag = useRef<Drag | null>(null);
  const trashTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const settleTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const latest = useRef(actions);
  latest.current = actions;

  // The trash, once armed, runs even if the row is gone by then; only the slide back is dropped.
  useEffect(() => () => clearTimeout(settleTimer.current), []);

  const rest = (next: SwipeOpen) => {
    setOpen(next);
    setPosition(restOffset(next));
  };

  // Only the active row stays open.
  useEffect(() => {
    if (active !== id) rest(null);
  }, [active, id]);

  const disarmTrash = () => {
    clearTimeout(trashTimer.current);
    trashTimer.current = undefined;
  };

  const slideOut = (side: 'out-left' | 'out-right') => {
    setPosition(side);
    clearTimeout(settleTimer.current);
    settleTimer.current = setTimeout(() => rest(null), SWIPE.SETTLE_MS);
  };

  const close = () => {
    rest(null);
    if (active === id) dispatch(messageSlice.actions.setActive(0));
  };

  const touchHandlers: Swipe['touchHandlers'] = {
    onTouchStart(event) {
      const touch = event.touches[0];
      if (!touch || event.touches.length > 1) return;
      drag.current = { startX: touch.clientX, startY: touch.clientY, axis: null, x: 0 };
    },
    onTouchMove(event) {
      const current = drag.current;
      const touch = event.touches[0];
      if (!current || !touch) return;
      const dx = touch.clientX - current.startX;
      const dy = touch.clientY - current.startY;
      if (current.axis === null) {
        if (Math.max(Math.abs(dx), Math.abs(dy)) < SWIPE.LOCK_PX) return;
        current.axis = Math.abs(dx) > Math.abs(dy) ? 'x' : 'y';
        if (current.axis === 'x') setIsDragging(true);
      }
      if (current.axis !== 'x') return;
      current.x = dx;
      setPosition(restOffset(open) + dx);
      if (passesTrash(dx, open)) {
        trashTimer.current ??= setTimeout(() => {
          trashTimer.current = undefined;
          latest.current.onTrash();
        }, SWIPE.SETTLE_MS);
      } else {
        disarmTrash();
      }
    },
    onTouchEnd() {
      const current = drag.current;
      drag.current = null;
      setIsDragging(false);
      if (!current || current.axis !== 'x') return;
      switch (swipeOutcome(current.x, open)) {
        case 'toggle-read':
          slideOut('out-right');
          latest.current.onToggleSeen();
          break;
        case 'trash':
          slideOut('out-left');
          break;
        case 'open-left':
          rest('left');
          dispatch(messageSlice.actions.setActive(id));
          break;
        case 'open-right':
          rest('right');
          dispatch(messageSlice.actions.setActive(id));
          break;
        default:
          close();
      }
    },
    onTouchCancel() {
      drag.current = null;
      setIsDragging(false);
      disarmTrash();
      setPosition(restOffset(open));
    },
  };

  return { open, position, isDragging, close, touchHandlers };
}
