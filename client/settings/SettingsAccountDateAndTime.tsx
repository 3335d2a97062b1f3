import { tz } from '@date-fns/tz';
import { format } from 'date-fns';
import { useEffect, useMemo, useRef, useState } from 'react';
import { isMobile } from '../core/device';
import type { TimeFormat } from '../core/records';
import { useAppSelector } from '../core/store/store';
import { Sheet } from '../kit/Sheet';
import { Switch } from '../kit/Switch';
import type { IpLocation } from './ipLocation';
import { browserTimeZone } from './sessionTime';
import { SettingsTitle } from './SettingsTitle';
import { findTimeZoneGroup, generateTimeZoneGroups, type TimeZoneGroup } from './timeZones';
import { useUpdateProfile } from './useUpdateProfile';

const TIME_FORMATS: TimeFormat[] = ['24h', '12h'];

/** Shown only while a profile is loaded. */
export function SettingsAccountDateAndTime({ location }: { location: IpLocation }) {
  const profile = useAppSelector((state) => state.user.data);
  const updateProfile = useUpdateProfile();
  if (!profile) return null;

  return (
    <div className="settings-section">
      <SettingsTitle>Date &amp; Time</SettingsTitle>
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

  // The desktop list closes on a press outside it; the phone sheet closes itself.
  useEffect(() => {
    if (!isOpen || isMobile) return;
    const onDown = (event: MouseEvent) => {
      if (!box.current?.contains(event.target as Node)) setIsOpen(false);
    };
    document.addEventListener('mousedown', onDown);
    return () => document.removeEventListener('mousedown', onDown);
  }, [isOpen]);

  if (!profile) return null;
  const label = current?.label ?? '';
  if (isMobile && !profile.timezoneAuto) {
    return (
      <div className="settings-row">
        <button
          type="button"
          className="settings-row-button"
          aria-haspopup="dialog"
          aria-labelledby="settings-time-zone"
          onClick={() => setIsOpen(true)}
        >
          <span className="settings-row-text">
            <h3 id="settings-time-zone">Time zone</h3>
            <span className="settings-value">{label}</span>
          </span>
          <span className="settings-menu-arrow" aria-hidden="true">
            ›
          </span>
        </button>
        {isOpen ? (
          <TimeZoneSheet
            groups={groups}
            current={current}
            onChoose={(timezone) => {
              setIsOpen(false);
              void updateProfile({ timezone });
            }}
            onClose={() => setIsOpen(false)}
          />
        ) : null}
      </div>
    );
  }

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

interface TimeZoneSheetProps {
  groups: TimeZoneGroup[];
  current: TimeZoneGroup | undefined;
  onChoose: (timezone: string) => void;
  onClose: () => void;
}

/** The manual choice on phones: the browser's own group first, then every other group. */
function TimeZoneSheet({ groups, current, onChoose, onClose }: TimeZoneSheetProps) {
  const browserZone = browserTimeZone();
  const own = findTimeZoneGroup(groups, browserZone);
  const others = groups.filter((group) => group !== own);
  const option = (group: TimeZoneGroup, timezone: string) => (
    <li key={group.label}>
      <button
        type="button"
        className={group === current ? 'time-zone-option time-zone-option-current' : 'time-zone-option'}
        aria-pressed={group === current}
        onClick={() => onChoose(timezone)}
      >
        <span className="time-zone-utc">UTC {group.utc}</span>
        <span className="settings-hint">{group.region}</span>
      </button>
    </li>
  );
  return (
    <Sheet title="Choose time zone manually" level={30} onClose={onClose} className="time-zone-sheet">
      <ul className="time-zone-list" aria-label="Time zones">
        {own ? option(own, browserZone) : null}
        {own ? (
          <li>
            <hr className="time-zone-rule" />
          </li>
        ) : null}
        {others.map((group) => option(group, group.cities[0]))}
      </ul>
    </Sheet>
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
