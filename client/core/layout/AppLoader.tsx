import { useEffect, useRef, useState } from 'react';
import { Logo } from '../../kit/Logo';
import { useInterval } from '../hooks/useInterval';
import { useAppSelector } from '../store/store';

const TICK_MS = 10;
const HIDE_AFTER_MS = 600;

/** Full-screen loader while the signed-in area's data first loads. */
export function AppLoader() {
  const loading = useAppSelector(
    (state) =>
      Boolean(state.user.token) &&
      (state.user.isLoading || state.mailbox.isLoading || state.alias.isLoading || state.message.isLoading),
  );
  const hasMessages = useAppSelector((state) => (state.message.data.results?.length ?? 0) > 0);
  const [progress, setProgress] = useState(0);
  const [hidden, setHidden] = useState(false);
  const everLoaded = useRef(false);
  if (loading) everLoaded.current = true;

  useInterval(() => setProgress((value) => Math.min(100, value + 1)), loading && !hidden && progress < 100 ? TICK_MS : null);

  // A load that ends before the first tick still completes the bar; otherwise the loader would stay up for good.
  useEffect(() => {
    if ((!loading && (progress > 0 || everLoaded.current)) || hasMessages) setProgress(100);
  }, [loading, progress, hasMessages]);

  useEffect(() => {
    if (hidden || progress < 100) return;
    const timer = setTimeout(() => setHidden(true), HIDE_AFTER_MS);
    return () => clearTimeout(timer);
  }, [progress, hidden]);

  // Nothing started loading: do not linger.
  useEffect(() => {
    const timer = setTimeout(() => {
      if (!everLoaded.current) setHidden(true);
    }, HIDE_AFTER_MS);
    return () => clearTimeout(timer);
  }, []);

  if (hidden) return null;
  return (
    <div className="app-loader" data-testid="app-loader">
      <AppLoaderBrand />
      <div className="app-loader-track">
        <div className="app-loader-bar" style={{ width: `${progress}%` }} />
      </div>
    </div>
  );
}

/** The logo and word mark of the start-up loader. */
export function AppLoaderBrand() {
  return (
    <div className="app-loader-brand">
      <Logo size={142} />
      <span className="app-loader-wordmark">Velmor Mail</span>
    </div>
  );
}
