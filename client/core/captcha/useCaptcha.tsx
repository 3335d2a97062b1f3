// Invisible captcha for sign-up, sending and alias creation. An empty site key switches it off:
// nothing is rendered and the token is "".
import HCaptcha from '@hcaptcha/react-hcaptcha';
import { useCallback, useRef, type ReactNode } from 'react';

export interface Captcha {
  /** The widget's mount point; render it once inside the screen that asks for tokens. */
  element: ReactNode;
  /** Runs the challenge and resolves to its response token; rejects when the widget fails. */
  execute(): Promise<string>;
}

// Failures of the widget's script: nothing can run until the screen is opened again.
const LOAD_ERRORS = new Set(['script-error', 'script-load-error-other']);

export function useCaptcha(siteKey: string): Captcha {
  const widget = useRef<HCaptcha>(null);
  const loadError = useRef<string | null>(null);
  const rejectPending = useRef<((error: Error) => void) | null>(null);
  const hasToken = useRef(false);

  const onError = useCallback((event: string) => {
    if (LOAD_ERRORS.has(event)) loadError.current = event;
    // The widget does not settle a pending run when its script fails: do it here.
    rejectPending.current?.(new Error(`Captcha failed: ${event}`));
    rejectPending.current = null;
  }, []);

  const execute = useCallback(async (): Promise<string> => {
    if (!siteKey) return '';
    const current = widget.current;
    if (loadError.current) throw new Error(`Captcha failed: ${loadError.current}`);
    if (!current) throw new Error('Captcha is not mounted');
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
    <HCaptcha ref={widget} sitekey={siteKey} size="invisible" sentry={false} onError={onError} />
  ) : null;
  return { element, execute };
}
