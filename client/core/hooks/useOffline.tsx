import { useEffect } from 'react';
import { toast } from 'react-toastify';
import { Spinner } from '../../kit/Spinner';
import { isMobile } from '../device';

export const OFFLINE_TEXT = 'You are offline. ';
export const RECONNECTING_TEXT = 'Velmor Mail is reconnecting to the internet';

/** A lasting notice while the browser is offline; every toast goes when it is back online. */
export function useOffline() {
  useEffect(() => {
    const offline = () =>
      toast.loading(
        <span className="offline-notice">
          {OFFLINE_TEXT}
          {RECONNECTING_TEXT}
        </span>,
        {
          autoClose: false,
          closeOnClick: false,
          theme: 'dark',
          icon: <Spinner size={16} color="#ffffff" />,
          ...(isMobile ? { position: 'top-center' as const } : {}),
        },
      );
    const online = () => toast.dismiss();
    window.addEventListener('offline', offline);
    window.addEventListener('online', online);
    return () => {
      window.removeEventListener('offline', offline);
      window.removeEventListener('online', online);
    };
  }, []);
}
