import type { IpLocation } from './ipLocation';
import { SettingsAccount } from './SettingsAccount';
import { SettingsAccountDateAndTime } from './SettingsAccountDateAndTime';
import { SettingsAliases } from './SettingsAliases';
import { SettingsAutoreply } from './SettingsAutoreply';
import type { SettingsSection } from './settingsMenu';
import { SettingsSecurity } from './SettingsSecurity';
import { SettingsSessions } from './SettingsSessions';
import { SettingsBackContext } from './SettingsTitle';

export interface SettingsContentProps {
  selected: SettingsSection;
  /** Looked up once per opening of the dialog. */
  location: IpLocation;
  /** Back to the menu (mobile layout). */
  onBack: () => void;
  /** Closes the whole dialog. */
  onClose: () => void;
}

/** The selected section. */
export function SettingsContent({ selected, location, onBack, onClose }: SettingsContentProps) {
  return (
    <SettingsBackContext.Provider value={onBack}>
      <section className="settings-content">
        {selected === 'account' ? <SettingsAccount location={location} /> : null}
        {selected === 'date' ? <SettingsAccountDateAndTime location={location} /> : null}
        {selected === 'security' ? <SettingsSecurity /> : null}
        {selected === 'sessions' ? <SettingsSessions location={location} /> : null}
        {selected === 'aliases' ? <SettingsAliases onCloseSettings={onClose} /> : null}
        {selected === 'autoreply' ? <SettingsAutoreply /> : null}
      </section>
    </SettingsBackContext.Provider>
  );
}
