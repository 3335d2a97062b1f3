import { describe, expect, it } from 'vitest';
import { LOCAL_STORAGE_HIDDEN_ALIASES_KEY, readLegacyHiddenAliases } from './hiddenAliases';

describe('the older hidden-alias list', () => {
  it.each([
    [null, []],
    ['["7","9"]', ['7', '9']],
    ['[7,"9",null]', ['9']],
    ['{"id":"7"}', []],
    ['not json', []],
  ])('%j reads as %j', (stored, ids) => {
    localStorage.clear();
    if (stored !== null) localStorage.setItem(LOCAL_STORAGE_HIDDEN_ALIASES_KEY, stored);
    expect(readLegacyHiddenAliases()).toEqual(ids);
  });
});
