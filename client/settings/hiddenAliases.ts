// The older home of the hidden-alias list: local storage, now moved into the profile.
export const LOCAL_STORAGE_HIDDEN_ALIASES_KEY = 'velmor-hidden-aliases';

/** The ids kept there, or none when the key is missing or does not hold a list of texts. */
export function readLegacyHiddenAliases(storage: Storage = localStorage): string[] {
  try {
    const value: unknown = JSON.parse(storage.getItem(LOCAL_STORAGE_HIDDEN_ALIASES_KEY) ?? '[]');
    return Array.isArray(value) ? value.filter((id): id is string => typeof id === 'string') : [];
  } catch {
    return [];
  }
}

export function removeLegacyHiddenAliases(storage: Storage = localStorage): void {
  storage.removeItem(LOCAL_STORAGE_HIDDEN_ALIASES_KEY);
}
