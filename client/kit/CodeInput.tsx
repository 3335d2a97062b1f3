import { useEffect, useRef, type ClipboardEvent, type KeyboardEvent } from 'react';
import { CODE_LENGTH, putDigits, removeDigit, typedIntoCell, type CodeEdit } from './codeInput';

export interface CodeInputProps {
  value: string;
  onChange: (value: string) => void;
  /** Accessible name of the group of cells, unless `labelledBy` names an element that shows it. */
  label?: string;
  labelledBy?: string;
  id?: string;
  autoFocus?: boolean;
  invalid?: boolean;
  disabled?: boolean;
}

/** Six one-digit cells for an authenticator code. */
export function CodeInput({ value, onChange, label, labelledBy, id, autoFocus, invalid, disabled }: CodeInputProps) {
  const cells = useRef<(HTMLInputElement | null)[]>([]);

  useEffect(() => {
    if (autoFocus) cells.current[Math.min(value.length, CODE_LENGTH - 1)]?.focus();
    // only when mounted
  }, []);

  const apply = ({ value: next, focus }: CodeEdit) => {
    if (next !== value) onChange(next);
    cells.current[focus]?.focus();
  };

  const onKeyDown = (index: number) => (event: KeyboardEvent<HTMLInputElement>) => {
    if (/^\d$/.test(event.key) && !event.ctrlKey && !event.metaKey && !event.altKey) {
      // Handled here, not in onChange: retyping the digit a cell already holds changes nothing there.
      event.preventDefault();
      apply(putDigits(value, index, event.key));
    } else if (event.key === 'Backspace') {
      event.preventDefault();
      apply(removeDigit(value, index));
    } else if (event.key === 'ArrowLeft' && index > 0) {
      event.preventDefault();
      cells.current[index - 1]?.focus();
    } else if (event.key === 'ArrowRight' && index < Math.min(value.length, CODE_LENGTH - 1)) {
      event.preventDefault();
      cells.current[index + 1]?.focus();
    }
  };

  const onPaste = (index: number) => (event: ClipboardEvent<HTMLInputElement>) => {
    event.preventDefault();
    const text = event.clipboardData.getData('text');
    // A whole code replaces what is there, wherever it is pasted.
    const digits = text.replace(/\D/g, '');
    apply(digits.length >= CODE_LENGTH ? putDigits('', 0, digits) : putDigits(value, index, digits));
  };

  return (
    <div
      role="group"
      id={id}
      aria-label={labelledBy ? undefined : label}
      aria-labelledby={labelledBy}
      className={['kit-code-input', invalid ? 'kit-code-input-invalid' : ''].filter(Boolean).join(' ')}
    >
      {Array.from({ length: CODE_LENGTH }, (_, index) => (
        <input
          key={index}
          ref={(element) => {
            cells.current[index] = element;
          }}
          className="kit-code-cell"
          type="text"
          inputMode="numeric"
          pattern="[0-9]*"
          autoComplete={index === 0 ? 'one-time-code' : 'off'}
          aria-label={`Digit ${index + 1}`}
          aria-invalid={invalid || undefined}
          disabled={disabled}
          value={value[index] ?? ''}
          onMouseDown={(event) => {
            // Cells fill in order: a click past the first empty one lands on it.
            if (index <= value.length) return;
            event.preventDefault();
            cells.current[value.length]?.focus();
          }}
          onFocus={(event) => event.currentTarget.select()}
          onKeyDown={onKeyDown(index)}
          onPaste={onPaste(index)}
          onChange={(event) => {
            apply(putDigits(value, index, typedIntoCell(event.target.value, value[index] ?? '')));
          }}
        />
      ))}
    </div>
  );
}
