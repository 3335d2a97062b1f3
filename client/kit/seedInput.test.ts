import { describe, expect, it } from 'vitest';
import { applySeedSuggestion, cleanSeedInput, seedSuggestions } from './seedInput';

describe('seed input rules', () => {
  it.each([
    ['Abandon ABILITY', 'abandon ability'],
    ['word1, word2; x-y', 'word word xy'],
    ['two\nlines\tand  spaces', 'two\nlines\tand  spaces'],
    ['café über', 'caf ber'],
  ])('cleans %j to %j', (typed, cleaned) => {
    expect(cleanSeedInput(typed)).toBe(cleaned);
  });

  it.each([
    ['abandon ab', ['abandon', 'ability', 'able', 'about', 'above', 'absent', 'absorb', 'abstract', 'absurd', 'abuse']],
    ['zo', ['zone', 'zoo']],
    ['abandon ', []],
    ['', []],
    ['qqq', []],
  ])('suggests for %j', (typed, words) => {
    expect(seedSuggestions(typed)).toEqual(words);
  });

  it('replaces only the word being typed and leaves room for the next', () => {
    expect(applySeedSuggestion('abandon abil', 'ability')).toBe('abandon ability ');
    expect(applySeedSuggestion('zo', 'zoo')).toBe('zoo ');
  });
});
