// One worker drives every interval of the page: a background tab throttles its own timers, not a
// worker's. Without a working worker the page's own timers stand in.
type Tick = () => void;

interface Interval {
  tick: Tick;
  delay: number;
  /** Set while the page's own timer drives this interval. */
  fallback?: ReturnType<typeof setInterval>;
}

// Built from text rather than fetched, so that it also starts while the network is down.
const WORKER_SOURCE = `
const timers = new Map();
onmessage = ({ data: { type, id, delay } }) => {
  clearInterval(timers.get(id));
  timers.delete(id);
  if (type === 'start') timers.set(id, setInterval(() => postMessage(id), delay));
};
`;

let worker: Worker | null | undefined;
let nextId = 1;
const intervals = new Map<number, Interval>();

function useFallback(interval: Interval) {
  interval.fallback ??= setInterval(interval.tick, interval.delay);
}

function timerWorker(): Worker | null {
  if (worker !== undefined) return worker;
  try {
    const url = URL.createObjectURL(new Blob([WORKER_SOURCE], { type: 'text/javascript' }));
    worker = new Worker(url);
    worker.addEventListener('message', (event: MessageEvent<number>) => intervals.get(event.data)?.tick());
    worker.addEventListener('error', () => {
      worker = null;
      for (const interval of intervals.values()) useFallback(interval);
    });
  } catch {
    worker = null;
  }
  return worker;
}

/** Calls `tick` every `delay` milliseconds until the returned function is called. */
export function startInterval(tick: Tick, delay: number): () => void {
  const id = nextId++;
  const interval: Interval = { tick, delay };
  intervals.set(id, interval);
  const service = typeof Worker === 'undefined' ? null : timerWorker();
  if (service) service.postMessage({ type: 'start', id, delay });
  else useFallback(interval);
  return () => {
    intervals.delete(id);
    clearInterval(interval.fallback);
    worker?.postMessage({ type: 'stop', id });
  };
}
