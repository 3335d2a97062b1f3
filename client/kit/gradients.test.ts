import { describe, expect, it } from 'vitest';
import { GRADIENTS, simpleHash, useGradient } from './gradients';

describe('simpleHash', () => {
  it.each([
    ['', 0],
    ['a', 97],
    ['ab', 3105],
    // wraps around 32 bits before the absolute value is taken
    ['hello world', 1794106052],
    // a negative 32-bit result comes back positive
    ['polygenelubricants', 2147483648],
    // code units, not code points
    ['😀', 1772899],
  ])('%j → %d', (text, hash) => expect(simpleHash(text)).toBe(hash));
});

describe('useGradient', () => {
  it('gives the first gradient for no text and a stable one otherwise', () => {
    expect(useGradient('')).toBe(GRADIENTS[0]);
    expect(useGradient(undefined)).toBe(GRADIENTS[0]);
    expect(useGradient('ab')).toBe(GRADIENTS[3105 % 6]);
    expect(useGradient('bob@velmor.test')).toBe(useGradient('bob@velmor.test'));
  });
});
