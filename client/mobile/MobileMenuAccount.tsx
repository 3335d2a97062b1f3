import { userApi } from '../core/api/userApi';
import { resetStore } from '../core/store/resetStore';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import type { SettingsSection } from '../settings/settingsMenu';

/** The "Account" tab: the security section, the settings, and signing out. */
export function MobileMenuAccount({ onSettings, onClose }: { onSettings: (section?: SettingsSection) => void; onClose: () => void }) {
  const dispatch = useAppDispatch();
  const session = useAppSelector((state) => state.user.session);
  const [logout] = userApi.useLogoutMutation();
  const signOut = async () => {
    if (session) await logout([session]);
    dispatch(resetStore());
    onClose();
  };
  return (
    <ul className="mobile-menu-list" aria-label="Account">
      <li className="mobile-menu-row">
        <button type="button" className="sheet-item mobile-menu-item" onClick={() => onSettings('security')}>
          <span className="mobile-menu-name">Security</span>
        </button>
      </li>
      <li className="mobile-menu-row">
        <button type="button" className="sheet-item mobile-menu-item" onClick={() => onSettings()}>
          <span className="mobile-menu-name">Settings</span>
        </button>
      </li>
      <li className="mobile-menu-row">
        <button type="button" className="sheet-item mobile-menu-item" onClick={() => void signOut()}>
          <span className="mobile-menu-name">Logout</span>
        </button>
      </li>
    </ul>
  );
}
