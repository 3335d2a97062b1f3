// The sections of the settings dialog, in menu order.

export type SettingsSection = 'account' | 'date' | 'security' | 'sessions' | 'aliases' | 'autoreply';

export interface SettingsMenuItem {
  key: SettingsSection;
  title: string;
}

export const SETTINGS_MENU_ITEMS: SettingsMenuItem[] = [
  { key: 'account', title: 'Account' },
  { key: 'date', title: 'Date & Time' },
  { key: 'security', title: 'Security' },
  { key: 'sessions', title: 'Active Sessions' },
  { key: 'aliases', title: 'Addresses & Aliases' },
  { key: 'autoreply', title: 'Autoreply' },
];

/** The desktop layout shows date and time inside the account section. */
export function visibleMenuItems(mobile: boolean): SettingsMenuItem[] {
  return mobile ? SETTINGS_MENU_ITEMS : SETTINGS_MENU_ITEMS.filter((item) => item.key !== 'date');
}

/** What the "Active Sessions" row shows: the number of other sessions, or nothing. */
export function otherSessionsBadge(sessionCount: number): number | null {
  return sessionCount > 1 ? sessionCount - 1 : null;
}

/** What the "Autoreply" row shows: nothing until the settings are loaded. */
export function autoreplyBadge(autoreply: { enabled: boolean } | null): string | null {
  if (!autoreply) return null;
  return autoreply.enabled ? 'On' : 'Off';
}
