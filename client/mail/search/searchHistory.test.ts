import { afterEach, describe, expect, it } from 'vitest';
import { addSearchHistory, readSearchHistory } from './searchHistory';

const KEY = 'velmor-history-suggestions';

afterEach(() => localStorage.clear());

describe('search history', () => {
  it.each([
    ['absent', null, []],
    ['not JSON', '{oops', []],
    ['not a list', '{"a":1}', []],
    ['a list with other values', '["a", 3, "b"]', ['a', 'b']],
  ])('reads %s storage as %j', (_name, stored, expected) => {
    if (stored !== null) localStorage.setItem(KEY, stored);
    expect(readSearchHistory()).toEqual(expected);
  });

  it('moves a repeated text to the end instead of adding it twice', () => {
    addSearchHistory('tom & jerry');
    addSearchHistory('#tag');
    expect(addSearchHistory('tom & jerry')).toEqual(['#tag', 'tom & jerry']);
    expect(JSON.parse(localStorage.getItem(KEY)!)).toEqual(['#tag', 'tom & jerry']);
  });
});
