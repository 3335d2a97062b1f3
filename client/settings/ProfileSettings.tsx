import { Modal } from '../kit/Modal';
import { Settings } from './Settings';
import type { SettingsSection } from './settingsMenu';

/** The settings dialog opened from the profile menu (desktop layout). */
export function ProfileSettings({ onClose, defaultSelected }: { onClose: () => void; defaultSelected?: SettingsSection }) {
  return (
    <Modal title="Settings" hideTitle width={880} onClose={onClose} className="settings-modal">
      <Settings onClose={onClose} defaultSelected={defaultSelected} />
    </Modal>
  );
}
