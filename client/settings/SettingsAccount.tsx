import { useAppSelector } from '../core/store/store';
import { SettingsAccountDelete } from './SettingsAccountDelete';

export function SettingsAccount() {
  const address = useAppSelector((state) => state.user.data?.address ?? '');
  return (
    <div className="settings-section">
      <h2 className="settings-title">Account</h2>
      <div className="settings-row">
        <div className="settings-row-text">
          <h3>Default email address</h3>
          <p className="settings-value">{address}</p>
        </div>
      </div>
      <hr className="settings-rule" />
      <SettingsAccountDelete />
    </div>
  );
}
