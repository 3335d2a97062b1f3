import { describe, expect, it } from 'vitest';
import { putDigits, removeDigit, typedIntoCell } from './codeInput';

describe('code input editing', () => {
  it.each([
    // value, cell, typed → value, focus
    ['', 0, '7', '7', 1],
    ['12', 2, '3', '123', 3],
    ['12', 5, '3', '123', 3], // a cell past the end means the end
    ['123', 1, '9', '193', 2], // replaces in place
    ['12', 2, 'a', '12', 2], // letters are ignored
    ['', 0, '12-34 56', '123456', 5], // a pasted code with separators fills every cell
    ['', 0, '1234567', '123456', 5], // extra digits are cut off
    ['12345', 5, '6', '123456', 5],
    ['123456', 5, '0', '123450', 5],
  ])('%j, cell %i, typed %j → %j', (value, index, typed, next, focus) => {
    expect(putDigits(value, index, typed)).toEqual({ value: next, focus });
  });

  it.each([
    ['123', 3, '12', 2], // empty cell: back one and clear it
    ['123', 1, '13', 1], // filled cell: its digit goes
    ['1', 0, '', 0],
    ['', 0, '', 0],
  ])('backspace in %j at cell %i → %j', (value, index, next, focus) => {
    expect(removeDigit(value, index)).toEqual({ value: next, focus });
  });

  it.each([
    ['5', '', '5'],
    ['35', '3', '5'],
    ['53', '3', '5'],
    ['123456', '', '123456'],
  ])('a cell reading %j after holding %j was typed %j', (text, current, typed) => {
    expect(typedIntoCell(text, current)).toBe(typed);
  });
});
