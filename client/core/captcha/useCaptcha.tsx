// Invisible captcha for sign-up, sending and alias creation. An empty site key switches it off:
// nothing is rendered or fetched and the token is "".
import type HCaptcha from '@hcaptcha/react-hcaptcha';
import { lazy, Suspense, useCallback, useRef, type ReactNode } from 'react';
import { LoadFailedBoundary } from '../RouteFallbacks';

// The widget's code, the provider's package with it, is fetched once a screen with a site key mounts it.
const Widget = lazy(() => import('@hcaptcha/react-hcaptcha'));

export interface Captcha {
  /** The widget's mount point; render it once inside the screen that asks for tokens. */
  element: ReactNode;
  /** Runs the challenge and resolves to its response token; rejects when the widget fails. */
  execute(): Promise<string>;
}

// Failures of the widget's script: nothing can run until the screen is opened again.
const LOAD_ERRORS = new Set(['script-error', 'script-load-error-other']);

/** Settles once the widget is mounted, or fails when its code could not be fetched. */
interface MountWait {
  promise: Promise<HCaptcha>;
  resolve(widget: HCaptcha): void;
  reject(error: Error): void;
}

function mountWait(): MountWait {
  let resolve!: MountWait['resolve'];
  let reject!: MountWait['reject'];
  const promise = new Promise<HCaptcha>((onResolve, onReject) => {
    resolve = onResolve;
    reject = onReject;
  });
  // A failure nobody waits for is shown by the boundary, not reported again as unhandled.
  promise.catch(() => {});
  return { promise, resolve, reject };
}

export function useCaptcha(siteKey: string): Captcha {
  const widget = useRef<HCaptcha | null>(null);
  const mounted = useRef<MountWait | null>(null);
  const failure = useRef<Error | null>(null);
  const rejectPending = useRef<((error: Error) => void) | null>(null);
  const hasToken = useRef(false);

  const waitForMount = () => (mounted.current ??= mountWait());

  const setWidget = useCallback((instance: HCaptcha | null) => {
    // A widget that goes away (the composer's window moving, say) takes its settled wait along.
    if (!instance && widget.current) mounted.current = null;
    widget.current = instance;
    if (instance) waitForMount().resolve(instance);
  }, []);

  // The widget's code could not be fetched: the boundary shows the reload prompt, runs fail.
  const fail = useCallback((cause: unknown) => {
    const error = new Error(`Captcha failed: ${cause instanceof Error ? cause.message : String(cause)}`);
    failure.current = error;
    waitForMount().reject(error);
  }, []);

  const onError = useCallback((event: string) => {
    const error = new Error(`Captcha failed: ${event}`);
    if (LOAD_ERRORS.has(event)) failure.current = error;
    // The widget does not settle a pending run when its script fails: do it here.
    rejectPending.current?.(error);
    rejectPending.current = null;
  }, []);

  const execute = useCallback(async (): Promise<string> => {
    if (!siteKey) return '';
    if (failure.current) throw failure.current;
    // Until its code has arrived the widget is not mounted yet.
    const current = widget.current ?? (await waitForMount().promise);
    // A token is good for one request only.
    if (hasToken.current) current.resetCaptcha();
    return new Promise<string>((resolve, reject) => {
      rejectPending.current = reject;
      current
        .execute({ async: true })
        .then(({ response }) => {
          hasToken.current = true;
          resolve(response);
        }, reject)
        .finally(() => {
          if (rejectPending.current === reject) rejectPending.current = null;
        });
    });
  }, [siteKey]);

  const element = siteKey ? (
    <LoadFailedBoundary onFailure={fail}>
      <Suspense fallback={null}>
        <Widget ref={setWidget} sitekey={siteKey} size="invisible" sentry={false} onError={onError} />
      </Suspense>
    </LoadFailedBoundary>
  ) : null;
  return { element, execute };
}
