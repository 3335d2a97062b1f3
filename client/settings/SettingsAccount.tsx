import { isMobile } from '../core/device';
import { useAppSelector } from '../core/store/store';
import type { IpLocation } from './ipLocation';
import { SettingsAccountChangePassword } from './SettingsAccountChangePassword';
import { SettingsAccountDateAndTime } from './SettingsAccountDateAndTime';
import { SettingsAccountDelete } from './SettingsAccountDelete';
import { SettingsAccountUsername } from './SettingsAccountUsername';
import { SettingsTitle } from './SettingsTitle';

export function SettingsAccount({ location }: { location: IpLocation }) {
  const profile = useAppSelector((state) => state.user.data);
  return (
    <div className="settings-section">
      <SettingsTitle>Account</SettingsTitle>
      {/* keyed so that a profile loaded after opening fills the field */}
      <SettingsAccountUsername key={profile ? 'loaded' : 'pending'} />
      <div className="settings-row">
        <div className="settings-row-text">
          <h3>Default email address</h3>
          <p className="settings-value">{profile?.address ?? ''}</p>
        </div>
      </div>
      <SettingsAccountChangePassword />
      {isMobile || !profile ? null : (
        <>
          <hr className="settings-rule" />
          <SettingsAccountDateAndTime location={location} />
        </>
      )}
      <hr className="settings-rule" />
      <SettingsAccountDelete />
    </div>
  );
}
