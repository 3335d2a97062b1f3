// Searched texts kept in local storage, oldest first, without repeats and without a size limit.
import { STORAGE_KEYS } from '../../core/constants';

export function readSearchHistory(storage: Storage = localStorage): string[] {
  try {
    const value: unknown = JSON.parse(storage.getItem(STORAGE_KEYS.HISTORY_SUGGESTIONS) ?? '[]');
    return Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === 'string') : [];
  } catch {
    return [];
  }
}

/** Moves `text` to the end (adding it when new) and returns the new history. */
export function addSearchHistory(text: string, storage: Storage = localStorage): string[] {
  const history = [...readSearchHistory(storage).filter((entry) => entry !== text), text];
  storage.setItem(STORAGE_KEYS.HISTORY_SUGGESTIONS, JSON.stringify(history));
  return history;
}
