import { useEffect, useState } from 'react';
import { IP_LOCATION_URL } from '../core/config';

export interface IpLocation {
  city?: string;
  country?: string;
}

/** The device's approximate place, asked once per mount; empty when the service is off or fails. */
export function useIpLocation(): IpLocation {
  const [location, setLocation] = useState<IpLocation>({});
  useEffect(() => {
    if (!IP_LOCATION_URL) return;
    const controller = new AbortController();
    fetch(IP_LOCATION_URL, { signal: controller.signal })
      .then((answer) => (answer.ok ? answer.json() : null))
      .then((data: { city?: unknown; country_name?: unknown } | null) => {
        if (!data) return;
        setLocation({
          city: typeof data.city === 'string' ? data.city : undefined,
          country: typeof data.country_name === 'string' ? data.country_name : undefined,
        });
      })
      .catch((error: unknown) => {
        if (!controller.signal.aborted) console.error('Failed to fetch location: ', error);
      });
    return () => controller.abort();
  }, []);
  return location;
}
