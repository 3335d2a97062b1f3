import { useIpLocation } from './ipLocation';
import { SettingsAccount } from './SettingsAccount';
import { SettingsAccountDateAndTime } from './SettingsAccountDateAndTime';
import { SettingsAliases } from './SettingsAliases';
import { SettingsAutoreply } from './SettingsAutoreply';
import type { SettingsSection } from './settingsMenu';
import { SettingsSecurity } from './SettingsSecurity';
import { SettingsSessions } from './SettingsSessions';

export interface SettingsContentProps {
  selected: SettingsSection;
  /** Back to the menu (mobile layout). */
  onBack: () => void;
  /** Closes the whole dialog. */
  onClose: () => void;
}

/** The selected section; the device's location is looked up once per opening of the dialog. */
export function SettingsContent({ selected, onClose }: SettingsContentProps) {
  const location = useIpLocation();
  return (
    <section className="settings-content">
      {selected === 'account' ? <SettingsAccount location={location} /> : null}
      {selected === 'date' ? <SettingsAccountDateAndTime location={location} /> : null}
      {selected === 'security' ? <SettingsSecurity /> : null}
      {selected === 'sessions' ? <SettingsSessions location={location} /> : null}
      {selected === 'aliases' ? <SettingsAliases onCloseSettings={onClose} /> : null}
      {selected === 'autoreply' ? <SettingsAutoreply /> : null}
    </section>
  );
}
