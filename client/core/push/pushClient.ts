// Push messaging behind one adapter. With the push settings empty it does nothing at all.
import type { Messaging } from 'firebase/messaging';
import { PUSH_ENABLED, PUSH_PROJECT_CONFIG, PUSH_VAPID_KEY } from '../config';

/** Where the page registers the push worker from. */
export const PUSH_WORKER_URL = '/app/public/firebase-messaging-sw.js';
export const NOTIFICATION_ICON = '/public/favicon.ico';

export interface ForegroundPush {
  data?: { subject?: string; intro?: string };
}

let messaging: Promise<Messaging> | null = null;

/** Module start: the push client and the page's messaging instance. */
export function initPushClient(): void {
  if (!PUSH_ENABLED || messaging) return;
  messaging = Promise.all([import('firebase/app'), import('firebase/messaging')]).then(([app, fcm]) =>
    fcm.getMessaging(app.initializeApp(PUSH_PROJECT_CONFIG)),
  );
  messaging.catch((error) => console.error('Push messaging unavailable: ', error));
}

export function isPushEnabled(): boolean {
  return messaging !== null;
}

export async function getPushToken(serviceWorkerRegistration: ServiceWorkerRegistration): Promise<string> {
  if (!messaging) throw new Error('Push messaging is off');
  const { getToken } = await import('firebase/messaging');
  return getToken(await messaging, { serviceWorkerRegistration, vapidKey: PUSH_VAPID_KEY });
}

/** Calls `listener` for every push that arrives while the page is in the foreground. */
export async function onForegroundPush(listener: (push: ForegroundPush) => void): Promise<() => void> {
  if (!messaging) return () => {};
  const { onMessage } = await import('firebase/messaging');
  return onMessage(await messaging, listener);
}

/** The browser's stable visitor id. */
export async function getDeviceId(): Promise<string> {
  const { load } = await import('@fingerprintjs/fingerprintjs');
  const agent = await load();
  return (await agent.get()).visitorId;
}
