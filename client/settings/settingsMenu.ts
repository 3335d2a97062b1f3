// The sections of the settings dialog, in menu order.

export type SettingsSection = 'account' | 'date' | 'security' | 'sessions' | 'aliases' | 'autoreply';

export interface SettingsMenuItem {
  key: SettingsSection;
  title: string;
}

export const SETTINGS_MENU_ITEMS: SettingsMenuItem[] = [
  { key: 'account', title: 'Account' },
  { key: 'security', title: 'Security' },
  { key: 'sessions', title: 'Active Sessions' },
];

/** What the "Active Sessions" row shows: the number of other sessions, or nothing. */
export function otherSessionsBadge(sessionCount: number): number | null {
  return sessionCount > 1 ? sessionCount - 1 : null;
}
