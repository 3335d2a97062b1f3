import { useState } from 'react';
import { userApi } from '../core/api/userApi';
import { isMobile } from '../core/device';
import { resetStore } from '../core/store/resetStore';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { Modal } from '../kit/Modal';
import { Sheet } from '../kit/Sheet';
import { Spinner } from '../kit/Spinner';
import { describeDevice, type DeviceIcon } from './sessionDevice';
import { browserTimeZone, formatActivityTime } from './sessionTime';

export interface SettingsSessionsItemProps {
  sessionId: string;
  userAgent: string;
  lastActivity?: string | null;
  location: { country: string; city: string };
  isCurrent?: boolean;
  /** Ends this (other) session; the current one ends through its own confirmation. */
  onEnd?: () => Promise<void>;
}

const ICON_PATHS: Record<DeviceIcon, string> = {
  phone: 'M8 2h8a2 2 0 0 1 2 2v16a2 2 0 0 1-2 2H8a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2zm3 17h2',
  tablet: 'M6 2h12a2 2 0 0 1 2 2v16a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2zm5 17h2',
  laptop: 'M5 5h14a1 1 0 0 1 1 1v10H4V6a1 1 0 0 1 1-1zM2 18h20',
};

function DeviceGlyph({ icon }: { icon: DeviceIcon }) {
  return (
    <svg className="sessions-icon" width="24" height="24" viewBox="0 0 24 24" aria-hidden="true" data-icon={icon}>
      <path d={ICON_PATHS[icon]} fill="none" stroke="currentColor" strokeWidth="1.6" strokeLinecap="round" />
    </svg>
  );
}

/** One row of the sessions table. */
export function SettingsSessionsItem({ sessionId, userAgent, lastActivity, location, isCurrent, onEnd }: SettingsSessionsItemProps) {
  const profile = useAppSelector((state) => state.user.data);
  const [isEnding, setIsEnding] = useState(false);
  const [isConfirmOpen, setIsConfirmOpen] = useState(false);
  const [isSheetOpen, setIsSheetOpen] = useState(false);
  const device = describeDevice(userAgent);
  const lastSeen = formatActivityTime(lastActivity, profile?.timezone ?? browserTimeZone(), profile?.timeFormat);
  const activity = isCurrent ? null : lastSeen;

  const end = async () => {
    if (isCurrent) {
      setIsConfirmOpen(true);
      return;
    }
    setIsEnding(true);
    try {
      await onEnd?.();
    } finally {
      setIsEnding(false);
    }
  };

  return (
    <div
      className="sessions-row"
      role="row"
      aria-label={`${device.name}, ${device.application}`}
      // On phones a row opens its details, with the button that ends it.
      onClick={isMobile && !isSheetOpen ? () => setIsSheetOpen(true) : undefined}
    >
      <span role="cell" className="sessions-device">
        <DeviceGlyph icon={device.icon} />
        <span>
          <span className="sessions-name">{device.name}</span>
          <span className="sessions-sub">{device.application}</span>
        </span>
      </span>
      <span role="cell">
        <span className="sessions-name">{location.country}</span>
        <span className="sessions-sub">{location.city}</span>
      </span>
      <span role="cell">
        {isCurrent ? (
          <span className="sessions-online">online</span>
        ) : activity ? (
          <>
            <span className="sessions-name">{activity.date}</span>
            <span className="sessions-sub">{activity.time}</span>
          </>
        ) : (
          <span className="sessions-name">Unknown</span>
        )}
      </span>
      <span role="cell">
        {isMobile ? null : (
          <button type="button" className="button-danger sessions-end" onClick={end} disabled={isEnding}>
            {isEnding ? <Spinner size={14} /> : null}
            End
          </button>
        )}
      </span>
      {isConfirmOpen ? <EndCurrentSession sessionId={sessionId} onClose={() => setIsConfirmOpen(false)} /> : null}
      {isSheetOpen ? (
        <SessionSheet
          rows={[
            ['Device', device.name],
            ['Application', device.application],
            ['Location', `${location.country}, ${location.city}`],
            ['Last login', lastSeen ? `${lastSeen.date} ${lastSeen.time}` : 'Unknown'],
          ]}
          sessionId={sessionId}
          isCurrent={Boolean(isCurrent)}
          onEnd={onEnd}
          onClose={() => setIsSheetOpen(false)}
        />
      ) : null}
    </div>
  );
}

interface SessionSheetProps {
  rows: [string, string][];
  sessionId: string;
  isCurrent: boolean;
  onEnd?: () => Promise<void>;
  onClose: () => void;
}

/** A session's details on phones; the current session ends here without a confirmation. */
function SessionSheet({ rows, sessionId, isCurrent, onEnd, onClose }: SessionSheetProps) {
  const dispatch = useAppDispatch();
  const [logout] = userApi.useLogoutMutation();
  const [isEnding, setIsEnding] = useState(false);
  const end = async () => {
    setIsEnding(true);
    try {
      if (isCurrent) {
        if (sessionId) await logout([sessionId]);
        dispatch(resetStore());
        return;
      }
      await onEnd?.();
      onClose();
    } finally {
      setIsEnding(false);
    }
  };
  return (
    <Sheet
      title="Active session"
      description="If you are not sure that you made this login, we recommend ending the session immediately for security reasons."
      onClose={onClose}
    >
      <dl className="session-details">
        {rows.map(([term, value]) => (
          <div key={term} className="session-detail">
            <dt>{term}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
      <div className="dialog-actions">
        <button type="button" className="button-danger" onClick={() => void end()} disabled={isEnding}>
          {isEnding ? <Spinner size={16} /> : null}
          End session
        </button>
      </div>
    </Sheet>
  );
}

function EndCurrentSession({ sessionId, onClose }: { sessionId: string; onClose: () => void }) {
  const dispatch = useAppDispatch();
  const [logout, { isLoading }] = userApi.useLogoutMutation();
  const logOut = async () => {
    if (sessionId) await logout([sessionId]);
    // The route guard takes the user to sign-in once the token is gone.
    dispatch(resetStore());
  };
  return (
    <Modal
      title="End session"
      description="By ending session, you log out of your Velmor Mail account on chosen device. Please make sure you remember your password."
      width={450}
      onClose={onClose}
    >
      <div className="dialog-actions">
        <button type="button" className="button-danger" onClick={logOut} disabled={isLoading}>
          {isLoading ? <Spinner size={16} /> : null}
          Log out
        </button>
      </div>
    </Modal>
  );
}
