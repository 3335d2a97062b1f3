import { useEffect } from 'react';
import { userApi } from '../api/userApi';
import { useAppDispatch, type AppDispatch } from '../store/store';
import { getDeviceId, getPushToken, isPushEnabled, NOTIFICATION_ICON, onForegroundPush, PUSH_WORKER_URL } from './pushClient';

async function register(dispatch: AppDispatch, isCurrent: () => boolean): Promise<(() => void) | undefined> {
  if (!isPushEnabled() || !('serviceWorker' in navigator)) return;
  try {
    const registration = await navigator.serviceWorker.register(PUSH_WORKER_URL);
    const permission = await Notification.requestPermission();
    if (permission !== 'granted') {
      console.log('Notifications not allowed: ', permission);
      return;
    }
    const token = await getPushToken(registration);
    const deviceId = await getDeviceId();
    await dispatch(
      userApi.endpoints.putDevice.initiate(
        { deviceId, token, platform: 'web', notifications: { enabled: true } },
        { subscribe: false, forceRefetch: true },
      ),
    ).unwrap();
    if (!isCurrent()) return;
    return await onForegroundPush(({ data }) => {
      if (Notification.permission !== 'granted') return;
      new Notification(data?.subject ?? '', { body: data?.intro ?? '', icon: NOTIFICATION_ICON });
    });
  } catch (error) {
    console.error('Push registration failed: ', error);
  }
}

async function unregisterAll(): Promise<void> {
  if (!('serviceWorker' in navigator)) return;
  for (const registration of await navigator.serviceWorker.getRegistrations()) await registration.unregister();
}

/** Registers for push while a token is held; the page's workers go when it is dropped. */
export function useNotifications(token: string | null) {
  const dispatch = useAppDispatch();
  useEffect(() => {
    if (!token) {
      unregisterAll().catch((error) => console.error('Push deregistration failed: ', error));
      return;
    }
    let current = true;
    let stop: (() => void) | undefined;
    register(dispatch, () => current).then((unsubscribe) => {
      if (current) stop = unsubscribe;
      else unsubscribe?.();
    });
    return () => {
      current = false;
      stop?.();
    };
  }, [token, dispatch]);
}
