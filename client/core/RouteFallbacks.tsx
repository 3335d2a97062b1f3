import { Component, useEffect, type ReactNode } from 'react';
import { useRouteError } from 'react-router';
import { Logo } from '../kit/Logo';
import { AppLoaderBrand } from './layout/AppLoader';
import './routeFallbacks.css';

/** Shown while the code of a page is fetched on the first load; looks like the start-up loader. */
export function PageLoading() {
  return (
    <div className="app-loader" data-testid="page-loading">
      <AppLoaderBrand />
    </div>
  );
}

/**
 * The prompt shown when code could not be fetched (connection lost, or a newer build replaced the
 * files): a reload fetches the page afresh. `overlay` covers the page instead of replacing it.
 */
export function LoadFailed({ overlay = false }: { overlay?: boolean }) {
  return (
    <div className={overlay ? 'page-load-failed page-load-failed-overlay' : 'page-load-failed'} role="alert">
      <Logo size={40} />
      <h1>This page could not be loaded</h1>
      <p>Check your connection and reload the page.</p>
      <button type="button" onClick={() => window.location.reload()}>
        Reload
      </button>
    </div>
  );
}

/**
 * Shows the reload prompt over the page when lazily loaded code below it could not be fetched;
 * `onFailure` hears of it too.
 */
export class LoadFailedBoundary extends Component<
  { onFailure?: (error: unknown) => void; children: ReactNode },
  { failed: boolean }
> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  componentDidCatch(error: unknown) {
    console.error(error);
    this.props.onFailure?.(error);
  }

  render() {
    return this.state.failed ? <LoadFailed overlay /> : this.props.children;
  }
}

/** The route table's error element: a page whose code could not be fetched, or that failed to render. */
export function PageLoadFailed() {
  const error = useRouteError();
  useEffect(() => {
    console.error(error);
  }, [error]);
  return <LoadFailed />;
}
