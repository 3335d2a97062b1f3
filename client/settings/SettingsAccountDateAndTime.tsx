import { tz } from '@date-fns/tz';
import { format } from 'date-fns';
import { useEffect, useMemo, useRef, useState } from 'react';
import type { TimeFormat } from '../core/records';
import { useAppSelector } from '../core/store/store';
import { Switch } from '../kit/Switch';
import type { IpLocation } from './ipLocation';
import { browserTimeZone } from './sessionTime';
import { findTimeZoneGroup, generateTimeZoneGroups } from './timeZones';
import { useUpdateProfile } from './useUpdateProfile';

const TIME_FORMATS: TimeFormat[] = ['24h', '12h'];

/** Shown only while a profile is loaded. */
export function SettingsAccountDateAndTime({ location }: { location: IpLocation }) {
  const profile = useAppSelector((state) => state.user.data);
  const updateProfile = useUpdateProfile();
  if (!profile) return null;

  return (
    <div className="settings-section">
      <h2 className="settings-title">Date &amp; Time</h2>
      <div className="settings-row">
        <div className="settings-row-text">
          <h3 id="settings-time-format">Time format</h3>
          <p className="settings-hint">Choose between 24-hour and 12-hour time</p>
        </div>
        <div className="settings-tabs" role="tablist" aria-labelledby="settings-time-format">
          {TIME_FORMATS.map((timeFormat) => (
            <button
              key={timeFormat}
              type="button"
              role="tab"
              aria-selected={profile.timeFormat === timeFormat}
              className={profile.timeFormat === timeFormat ? 'settings-tab settings-tab-selected' : 'settings-tab'}
              onClick={() => {
                if (profile.timeFormat !== timeFormat) void updateProfile({ timeFormat });
              }}
            >
              {timeFormat}
            </button>
          ))}
        </div>
      </div>
      <div className="settings-row">
        <div className="settings-row-text">
          <h3>Set timezone automatically</h3>
          <p className="settings-hint">Time settings will be based on your location</p>
        </div>
        <Switch
          checked={profile.timezoneAuto}
          label="Set timezone automatically"
          onChange={(timezoneAuto) => void updateProfile({ timezoneAuto, timezone: browserTimeZone() })}
        />
      </div>
      <SettingsAccountTimezone />
      <div className="settings-row">
        <div className="settings-row-text">
          <h3>Current date and time</h3>
          <SettingsAccountCurrentDate />
        </div>
      </div>
      <div className="settings-row">
        <div className="settings-row-text">
          <h3>Current location</h3>
          <p className="settings-value">{locationText(location)}</p>
        </div>
      </div>
    </div>
  );
}

function locationText({ city, country }: IpLocation): string {
  if (!city && !country) return 'Location unavailable';
  return [city, country].filter(Boolean).join(', ');
}

export function SettingsAccountTimezone() {
  const profile = useAppSelector((state) => state.user.data);
  const updateProfile = useUpdateProfile();
  const groups = useMemo(() => generateTimeZoneGroups(), []);
  const [isOpen, setIsOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const current = findTimeZoneGroup(groups, profile?.timezone || browserTimeZone());

  useEffect(() => {
    if (!isOpen) return;
    const onDown = (event: MouseEvent) => {
      if (!box.current?.contains(event.target as Node)) setIsOpen(false);
    };
    document.addEventListener('mousedown', onDown);
    return () => document.removeEventListener('mousedown', onDown);
  }, [isOpen]);

  if (!profile) return null;
  const label = current?.label ?? '';

  return (
    <div className="settings-row settings-row-top">
      <div className="settings-row-text">
        <h3 id="settings-time-zone">Time zone</h3>
        {profile.timezoneAuto ? <p className="settings-value">{label}</p> : null}
      </div>
      {profile.timezoneAuto ? null : (
        <div className="settings-select" ref={box}>
          <button
            type="button"
            className="settings-select-field"
            aria-haspopup="listbox"
            aria-expanded={isOpen}
            aria-labelledby="settings-time-zone"
            onClick={() => setIsOpen((open) => !open)}
          >
            <span>{label}</span>
            <span aria-hidden="true">▾</span>
          </button>
          {isOpen ? (
            <ul className="settings-select-list" role="listbox" aria-labelledby="settings-time-zone">
              {groups.map((group) => (
                <li
                  key={group.label}
                  role="option"
                  aria-selected={group === current}
                  className={group === current ? 'settings-select-option settings-select-option-current' : 'settings-select-option'}
                  onClick={() => {
                    setIsOpen(false);
                    void updateProfile({ timezone: group.cities[0] });
                  }}
                >
                  {group.label}
                </li>
              ))}
            </ul>
          ) : null}
        </div>
      )}
    </div>
  );
}

/** The time now in the profile's zone, refreshed every second. */
export function SettingsAccountCurrentDate() {
  const zone = useAppSelector((state) => state.user.data?.timezone) || browserTimeZone();
  const timeFormat = useAppSelector((state) => state.user.data?.timeFormat);
  const [now, setNow] = useState(() => new Date());

  useEffect(() => {
    const timer = setInterval(() => setNow(new Date()), 1000);
    return () => clearInterval(timer);
  }, []);

  return <p className="settings-value" data-testid="settings-current-date">{formatCurrentDate(now, zone, timeFormat)}</p>;
}

export function formatCurrentDate(now: Date, zone: string, timeFormat: TimeFormat | undefined): string {
  const show = (zoneName: string) => {
    const options = { in: tz(zoneName) };
    return `${format(now, 'dd LLL u', options)} at ${format(now, timeFormat === '12h' ? 'p' : 'HH:mm:ss', options)}`;
  };
  try {
    return show(zone);
  } catch {
    return show(browserTimeZone());
  }
}
