import { useIpLocation } from './ipLocation';
import { SettingsAccount } from './SettingsAccount';
import type { SettingsSection } from './settingsMenu';
import { SettingsSecurity } from './SettingsSecurity';
import { SettingsSessions } from './SettingsSessions';

export interface SettingsContentProps {
  selected: SettingsSection;
  /** Back to the menu (mobile layout). */
  onBack: () => void;
}

/** The selected section; the device's location is looked up once per opening of the dialog. */
export function SettingsContent({ selected }: SettingsContentProps) {
  const location = useIpLocation();
  return (
    <section className="settings-content">
      {selected === 'account' ? <SettingsAccount /> : null}
      {selected === 'security' ? <SettingsSecurity /> : null}
      {selected === 'sessions' ? <SettingsSessions location={location} /> : null}
    </section>
  );
}
