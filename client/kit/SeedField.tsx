import { useMemo, useRef, useState } from 'react';
import { isMobile } from '../core/device';
import { applySeedSuggestion, cleanSeedInput, seedSuggestions } from './seedInput';

/** Twelve words of the English list, shown as the example on phones. */
const SAMPLE_PHRASE = 'orbit canyon velvet harbor maple tunnel silent breeze copper garden puzzle ranch';

export interface SeedFieldProps {
  id: string;
  label: string;
  rows: number;
  /** Receives the cleaned text, trimmed. */
  onChange: (phrase: string) => void;
  error?: string;
  defaultValue?: string;
  autoFocus?: boolean;
}

const DESCRIPTION = 'Typically 12 (sometimes 18, 24) words separated by single spaces';

/** Multi-line phrase input that keeps only lower-case words and offers words of the English list. */
export function SeedField({ id, label, rows, onChange, error, defaultValue = '', autoFocus }: SeedFieldProps) {
  const [text, setText] = useState(defaultValue);
  const [isListOpen, setIsListOpen] = useState(true);
  const area = useRef<HTMLTextAreaElement>(null);
  const suggestions = useMemo(() => (isListOpen ? seedSuggestions(text) : []), [text, isListOpen]);

  const update = (next: string) => {
    setText(next);
    onChange(next.trim());
  };

  const choose = (word: string) => {
    update(applySeedSuggestion(text, word));
    setIsListOpen(false);
    area.current?.focus();
  };

  return (
    <div className={['field', 'seed-field', error ? 'field-invalid' : ''].filter(Boolean).join(' ')}>
      <label htmlFor={id}>{label}</label>
      <textarea
        ref={area}
        id={id}
        name={id}
        rows={rows}
        value={text}
        placeholder={isMobile ? SAMPLE_PHRASE : 'Start typing...'}
        autoFocus={autoFocus}
        spellCheck={false}
        autoCapitalize="none"
        aria-invalid={Boolean(error)}
        onChange={(event) => {
          setIsListOpen(true);
          update(cleanSeedInput(event.target.value));
        }}
        onBlur={() => setText((current) => current.trim())}
      />
      {error ? (
        <p className="field-error" role="alert">
          {error}
        </p>
      ) : suggestions.length > 0 ? (
        <ul className="seed-suggestions" role="listbox" aria-label="Suggested words">
          {suggestions.map((word) => (
            <li key={word} role="option" aria-selected={false}>
              {/* mousedown would take focus from the text area */}
              <button type="button" onMouseDown={(event) => event.preventDefault()} onClick={() => choose(word)}>
                {word}
              </button>
            </li>
          ))}
        </ul>
      ) : (
        <p className="field-description">{DESCRIPTION}</p>
      )}
    </div>
  );
}
