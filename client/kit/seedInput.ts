// Text rules of the seed-phrase field, kept apart from the component so they can be checked alone.
import { PHRASE_WORDS } from '../crypto/phrase';

export const MAX_SEED_SUGGESTIONS = 10;

/** Lower case, and nothing but ASCII letters and white space. */
export function cleanSeedInput(text: string): string {
  return text.toLowerCase().replace(/[^a-z\s]/g, '');
}

function lastToken(text: string): string {
  return text.split(/\s/).at(-1) ?? '';
}

/** Words of the English list that begin with the word being typed, in list order. */
export function seedSuggestions(text: string): string[] {
  const token = lastToken(text);
  if (!token) return [];
  const found: string[] = [];
  for (const word of PHRASE_WORDS) {
    if (!word.startsWith(token)) continue;
    found.push(word);
    if (found.length === MAX_SEED_SUGGESTIONS) break;
  }
  return found;
}

/** The text with the word being typed replaced by the chosen one, ready for the next. */
export function applySeedSuggestion(text: string, word: string): string {
  return `${text.slice(0, text.length - lastToken(text).length)}${word} `;
}
