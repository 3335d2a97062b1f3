import { useId, useState } from 'react';
import { useWatch, type UseFormReturn } from 'react-hook-form';
import { Sheet, SHEET_LEVEL } from '../kit/Sheet';
import { ArrowDownIcon, CheckIcon, ShieldIcon } from '../mail/icons';
import { iconOf, useChooseEncryption } from './ComposerEncryption';
import type { ComposerEncryption as Protection, ComposerValues } from './composerValues';
import { COMPOSER_ENCRYPTION_OPTIONS, optionOf } from './encryptionOptions';

/** The chooser's sheet sits above the phone composer; its explanations above the chooser. */
const CHOOSER_LEVEL = SHEET_LEVEL + 1;

function OptionIcon({ option, size }: { option: Protection | undefined; size: number }) {
  const gradient = useId();
  if (option !== 'a2a') {
    const Icon = iconOf(option);
    return <Icon size={size} />;
  }
  return (
    <span className="composer-encryption-gradient">
      <svg width="0" height="0" aria-hidden="true">
        <defs>
          <linearGradient id={gradient} x1="0" y1="0" x2="1" y2="1">
            <stop offset="0%" stopColor="#2d7bfd" />
            <stop offset="100%" stopColor="#9000f0" />
          </linearGradient>
        </defs>
      </svg>
      <ShieldIcon size={size} color={`url(#${gradient})`} />
    </span>
  );
}

/** The header of a chooser sheet: a way back and the title. */
function SheetHead({ title, onBack }: { title: string; onBack: () => void }) {
  return (
    <div className="composer-encryption-sheet-head">
      <button type="button" className="composer-encryption-back" aria-label="Back" onClick={onBack}>
        ‹
      </button>
      <h2 className="sheet-title">{title}</h2>
    </div>
  );
}

/** "Which encryption type to choose?": every option with its explanation. */
function EncryptionHelpSheet({ onClose }: { onClose: () => void }) {
  return (
    <Sheet title="Which encryption type to choose?" hideTitle level={CHOOSER_LEVEL + 1} onClose={onClose}>
      <SheetHead title="Which encryption type to choose?" onBack={onClose} />
      <ul className="composer-encryption-help">
        {COMPOSER_ENCRYPTION_OPTIONS.map((option) => (
          <li key={option.key ?? 'none'}>
            <span className="composer-encryption-help-title">
              <OptionIcon option={option.key} size={24} />
              {option.title}
            </span>
            <p>{option.description}</p>
          </li>
        ))}
      </ul>
    </Sheet>
  );
}

/** The phone composer's protection row: "Encrypt:" with the current choice; it opens the chooser sheet. */
export function ComposerEncryptionMobile({ form }: { form: UseFormReturn<ComposerValues> }) {
  const [encryption, isLoading] = useWatch({ control: form.control, name: ['encryption', 'isLoading'] });
  const [sheet, setSheet] = useState<'closed' | 'options' | 'help'>('closed');
  const choose = useChooseEncryption(form, { isMobile: true });

  return (
    <>
      <button type="button" className="composer-encryption-mobile" aria-haspopup="dialog" aria-label="Encrypt" onClick={() => setSheet('options')}>
        <span className="composer-label">Encrypt:</span>
        {isLoading ? null : (
          <>
            <OptionIcon option={encryption} size={24} />
            <span className="composer-encryption-mobile-title">{optionOf(encryption).title}</span>
          </>
        )}
        <ArrowDownIcon size={16} />
      </button>
      {sheet === 'closed' ? null : (
        <Sheet title="Choose encryption type" hideTitle level={CHOOSER_LEVEL} onClose={() => setSheet('closed')}>
          <SheetHead title="Choose encryption type" onBack={() => setSheet('closed')} />
          <ul className="composer-encryption-sheet-list">
            {COMPOSER_ENCRYPTION_OPTIONS.map((option) => {
              const isChosen = option.key === (encryption ?? null);
              return (
                <li key={option.key ?? 'none'}>
                  <button
                    type="button"
                    aria-pressed={isChosen}
                    className={isChosen ? 'composer-encryption-sheet-option composer-encryption-chosen' : 'composer-encryption-sheet-option'}
                    onClick={() => {
                      setSheet('closed');
                      void choose(option.key);
                    }}
                  >
                    <OptionIcon option={option.key} size={24} />
                    <span className="composer-encryption-sheet-title">{option.title}</span>
                    {isChosen ? <CheckIcon size={18} /> : null}
                    <span className="composer-encryption-arrow" aria-hidden="true">
                      ›
                    </span>
                  </button>
                </li>
              );
            })}
          </ul>
          <button type="button" className="composer-encryption-help-button" onClick={() => setSheet('help')}>
            Which encryption type to choose?
          </button>
        </Sheet>
      )}
      {sheet === 'help' ? <EncryptionHelpSheet onClose={() => setSheet('options')} /> : null}
    </>
  );
}
