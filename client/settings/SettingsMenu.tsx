import { userApi } from '../core/api/userApi';
import { isMobile } from '../core/device';
import { resetStore } from '../core/store/resetStore';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { autoreplyBadge, otherSessionsBadge, visibleMenuItems, type SettingsSection } from './settingsMenu';

export interface SettingsMenuProps {
  selected: SettingsSection | null;
  onSelect: (section: SettingsSection) => void;
  onClose: () => void;
}

export function SettingsMenu({ selected, onSelect, onClose }: SettingsMenuProps) {
  const sessionCount = useAppSelector((state) => state.setting.sessions.length);
  const autoreply = useAppSelector((state) => state.setting.autoreply);
  const badges: Partial<Record<SettingsSection, number | string | null>> = {
    sessions: otherSessionsBadge(sessionCount),
    autoreply: autoreplyBadge(autoreply),
  };

  return (
    <nav className="settings-menu" aria-label="Settings sections">
      <div className="settings-menu-head">
        {isMobile ? (
          <button type="button" className="link-button" onClick={onClose}>
            Back
          </button>
        ) : null}
        <h2>Settings</h2>
      </div>
      <ul>
        {visibleMenuItems(isMobile).map((item) => (
          <li key={item.key}>
            <button
              type="button"
              className={['settings-menu-row', selected === item.key ? 'settings-menu-row-selected' : ''].filter(Boolean).join(' ')}
              aria-current={selected === item.key ? 'page' : undefined}
              onClick={() => onSelect(item.key)}
            >
              <span>{item.title}</span>
              {badges[item.key] ? (
                <span className={item.key === 'autoreply' ? 'settings-menu-state' : 'settings-menu-badge'}>{badges[item.key]}</span>
              ) : null}
              {isMobile ? (
                <span className="settings-menu-arrow" aria-hidden="true">
                  ›
                </span>
              ) : null}
            </button>
          </li>
        ))}
      </ul>
      {isMobile ? <SettingsLogOut /> : null}
    </nav>
  );
}

/** Signs out of this session and clears the store, which leaves the signed-in area. */
function SettingsLogOut() {
  const dispatch = useAppDispatch();
  const session = useAppSelector((state) => state.user.session);
  const [logout] = userApi.useLogoutMutation();
  const logOut = async () => {
    if (session) await logout([session]);
    dispatch(resetStore());
  };
  return (
    <button type="button" className="button-danger settings-log-out" onClick={() => void logOut()}>
      Log out
    </button>
  );
}
