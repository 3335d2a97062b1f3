import { useState } from 'react';
import { settingApi } from '../core/api/settingApi';
import { userApi } from '../core/api/userApi';
import { isMobile } from '../core/device';
import { useAppSelector } from '../core/store/store';
import { Spinner } from '../kit/Spinner';
import { InfoTip } from '../kit/Tooltip';
import type { IpLocation } from './ipLocation';
import { SettingsSessionsItem } from './SettingsSessionsItem';
import { SettingsTitle } from './SettingsTitle';

const SESSIONS_TIP =
  'Review and manage your active sessions. For your security, sign out from any devices and locations you don’t recognise.';

function TableHead() {
  if (isMobile) return null;
  return (
    <div className="sessions-row sessions-head" role="row">
      <span role="columnheader">Device</span>
      <span role="columnheader">Location</span>
      <span role="columnheader">Last activity</span>
      <span />
    </div>
  );
}

export function SettingsSessions({ location }: { location: IpLocation }) {
  const sessions = useAppSelector((state) => state.setting.sessions);
  const currentId = useAppSelector((state) => state.user.session);
  const { refetch } = settingApi.useGetSessionsQuery();
  const [logout] = userApi.useLogoutMutation();
  const [isEndingAll, setIsEndingAll] = useState(false);
  const current = sessions.find((session) => session.id === currentId);
  const others = sessions.filter((session) => session.id !== currentId);

  const endOthers = async (ids: string[]) => {
    await logout(ids);
    await refetch();
  };

  const endAll = async () => {
    setIsEndingAll(true);
    try {
      await endOthers(others.map((session) => session.id));
    } finally {
      setIsEndingAll(false);
    }
  };

  return (
    <div className="settings-section">
      <SettingsTitle>
        Active Sessions
        {isMobile ? null : <InfoTip content={SESSIONS_TIP} />}
      </SettingsTitle>

      <div className="settings-block">
        <h3>Current session</h3>
        <p className="settings-hint">This is the device you’re using right now.</p>
        <div className="sessions-table" role="table" aria-label="Current session">
          <TableHead />
          <SettingsSessionsItem
            isCurrent
            userAgent={navigator.userAgent}
            sessionId={currentId ?? current?.id ?? ''}
            lastActivity={current?.lastActivity}
            location={{ country: location.country || 'Unknown', city: location.city || 'Unknown' }}
          />
        </div>
      </div>

      <div className="settings-block">
        {others.length > 0 ? (
          <>
            <div className="sessions-others-head">
              <div>
                <h3>Other active sessions</h3>
                <p className="settings-hint">
                  These are other devices where your account is currently
                  {isMobile ? null : <br />}
                  {' signed in.'}
                </p>
              </div>
              <button type="button" className="button-ghost" onClick={endAll} disabled={isEndingAll}>
                {isEndingAll ? <Spinner size={16} /> : null}
                End all other sessions
              </button>
            </div>
            <div className="sessions-table" role="table" aria-label="Other active sessions">
              <TableHead />
              {others.map((session) => (
                <SettingsSessionsItem
                  key={session.id}
                  sessionId={session.id}
                  userAgent={session.userAgent}
                  lastActivity={session.lastActivity}
                  location={{ country: session.location?.country || 'Unknown', city: 'Unknown' }}
                  onEnd={() => endOthers([session.id])}
                />
              ))}
            </div>
          </>
        ) : (
          <>
            <h3>No other active sessions</h3>
            <p className="settings-hint">Your account is currently only active on this device.</p>
          </>
        )}
      </div>
    </div>
  );
}
