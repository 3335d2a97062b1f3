// What a recipient field offers while typing, and how typed or pasted text becomes chips.
import type { ContactSuggestion } from '../core/records';
import type { ComposerRecipient } from './composerValues';

export const EMAIL_PATTERN = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
export const EMAIL_TO_SELF = 'Email to self';

export interface RecipientOption {
  label: string;
  value: string;
  isMe?: boolean;
}

export const isEmail = (text: string) => EMAIL_PATTERN.test(text);

export function getRecipientOptions(
  typed: string,
  suggestions: readonly ContactSuggestion[],
  sender: ComposerRecipient | undefined,
  isMobile = false,
): RecipientOption[] {
  const query = typed.trim().toLowerCase();
  if (isEmail(query)) return [{ label: typed, value: query }];
  const senderAddress = sender?.address.toLowerCase() ?? '';
  const seen = new Set<string>();
  const fromSuggestions: RecipientOption[] = [];
  for (const suggestion of suggestions) {
    const value = suggestion.address;
    if (value.toLowerCase() === senderAddress || seen.has(value.toLowerCase())) continue;
    seen.add(value.toLowerCase());
    fromSuggestions.push({ label: suggestion.name || value, value });
  }
  const matchesSelf =
    sender !== undefined &&
    (isMobile || query !== '') &&
    (senderAddress.includes(query) || (sender.name ?? '').toLowerCase().includes(query));
  return matchesSelf ? [...fromSuggestions, { label: EMAIL_TO_SELF, value: sender.address, isMe: true }] : fromSuggestions;
}

export function optionsToRecipients(options: readonly RecipientOption[]): ComposerRecipient[] {
  return options.map((option) => ({ name: option.label, address: option.value }));
}

export function recipientsToOptions(recipients: readonly ComposerRecipient[] = []): RecipientOption[] {
  return recipients.map((entry) => ({ label: entry.name || entry.address, value: entry.address }));
}

/** Pasted lines joined to the current chips, first of each address kept. */
export function mergePastedRecipients(current: readonly RecipientOption[], pasted: string): RecipientOption[] {
  const lines = pasted
    .split(/\r?\n/)
    .map((line) => line.trim())
    .filter(Boolean)
    .map((line) => ({ label: line, value: line }));
  const seen = new Set<string>();
  return [...current, ...lines].filter((option) => {
    if (seen.has(option.value)) return false;
    seen.add(option.value);
    return true;
  });
}

/** Chips shown while the field is unfocused: two, then "+N" for the rest. */
export function visibleChips<T>(chips: readonly T[], isFocused: boolean): { shown: T[]; hidden: number } {
  if (isFocused || chips.length <= 2) return { shown: [...chips], hidden: 0 };
  return { shown: chips.slice(0, 2), hidden: chips.length - 2 };
}

/** Every error message below a field's error, however deep. */
export function errorMessages(error: unknown): string[] {
  if (!error || typeof error !== 'object') return [];
  const messages: string[] = [];
  for (const [key, value] of Object.entries(error)) {
    if (key === 'ref') continue;
    if (key === 'message' && typeof value === 'string') messages.push(value);
    else messages.push(...errorMessages(value));
  }
  return messages;
}
