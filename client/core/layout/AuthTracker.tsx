import { useEffect, type ReactNode } from 'react';
import { useLocation } from 'react-router';
import { analytics } from '../analytics';

/** Page-view hits for the signed-out pages; the signed-in area sends none. */
export function AuthTracker({ children }: { children: ReactNode }) {
  const { pathname } = useLocation();
  useEffect(() => {
    if (!pathname.includes('/auth')) return;
    analytics.pageview(pathname);
    return () => analytics.reset();
  }, [pathname]);
  return children;
}
