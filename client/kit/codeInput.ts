// Editing rules of the digits-only code input: the value is a run of digits without gaps.

export const CODE_LENGTH = 6;

export interface CodeEdit {
  value: string;
  /** The cell that takes focus next. */
  focus: number;
}

/**
 * Puts the digits of `typed` into the value from cell `index` on (a cell past the end of the value
 * means its end); other characters are dropped. Several digits (a paste, an autofill) fill the
 * following cells.
 */
export function putDigits(value: string, index: number, typed: string, length = CODE_LENGTH): CodeEdit {
  const digits = typed.replace(/\D/g, '');
  const start = Math.min(index, value.length);
  if (!digits) return { value, focus: start };
  const next = (value.slice(0, start) + digits + value.slice(start + digits.length)).slice(0, length);
  return { value: next, focus: Math.min(start + digits.length, length - 1) };
}

/**
 * Backspace in cell `index`: a filled cell loses its digit (the later ones move up); an empty cell
 * moves back and clears the one before it.
 */
export function removeDigit(value: string, index: number): CodeEdit {
  if (index < value.length) return { value: value.slice(0, index) + value.slice(index + 1), focus: Math.max(index, 0) };
  if (value.length === 0) return { value, focus: 0 };
  return { value: value.slice(0, -1), focus: value.length - 1 };
}

/** What was typed into a cell that already held `current`: the browser appends or prepends it. */
export function typedIntoCell(text: string, current: string): string {
  if (!current || text.length !== current.length + 1) return text;
  if (text.startsWith(current)) return text.slice(current.length);
  if (text.endsWith(current)) return text.slice(0, -current.length);
  return text;
}
