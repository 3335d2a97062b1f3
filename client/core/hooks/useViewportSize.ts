import { useEffect, useState } from 'react';

function read(): [number, number] {
  const viewport = window.visualViewport;
  return viewport ? [viewport.width, viewport.height] : [window.innerWidth, window.innerHeight];
}

/** [width, height] of the visual viewport, read again a second after each change settles. */
export function useViewportSize(): [number, number] {
  const [size, setSize] = useState(read);
  useEffect(() => {
    const timers = new Set<ReturnType<typeof setTimeout>>();
    const update = () => {
      setSize(read());
      const timer = setTimeout(() => {
        timers.delete(timer);
        setSize(read());
      }, 1000);
      timers.add(timer);
    };
    update();
    window.addEventListener('resize', update);
    window.addEventListener('orientationchange', update);
    window.visualViewport?.addEventListener('resize', update);
    return () => {
      window.removeEventListener('resize', update);
      window.removeEventListener('orientationchange', update);
      window.visualViewport?.removeEventListener('resize', update);
      for (const timer of timers) clearTimeout(timer);
    };
  }, []);
  return size;
}
