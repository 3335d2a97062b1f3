import { useEffect, useRef, type DependencyList } from 'react';
import { startInterval } from './timers';

/** Calls the latest `callback` every `delay` ms; a null delay stops it. */
export function useInterval(callback: () => void, delay: number | null, dependencies: DependencyList = []) {
  const latest = useRef(callback);
  latest.current = callback;
  useEffect(() => {
    if (delay === null) return;
    return startInterval(() => latest.current(), delay);
  }, [delay, ...dependencies]);
}
