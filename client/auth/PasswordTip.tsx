import { useState } from 'react';
import { isMobile } from '../core/device';
import { Sheet, SHEET_LEVEL } from '../kit/Sheet';
import { InfoTip } from '../kit/Tooltip';
import { PASSWORD_TIP_ITEMS, PASSWORD_TIP_TITLE } from './passwordRules';
import './authMobile.css';

function TipText() {
  return (
    <span className="password-tip">
      {PASSWORD_TIP_TITLE}
      <ul>
        {PASSWORD_TIP_ITEMS.map((item) => (
          <li key={item}>{item}</li>
        ))}
      </ul>
    </span>
  );
}

/** The tip as a sheet of its own; it may be opened from a form that is itself a sheet. */
function PasswordTipSheetButton() {
  const [isOpen, setIsOpen] = useState(false);
  return (
    <>
      <button type="button" className="kit-info" aria-label="Password tip" onClick={() => setIsOpen(true)}>
        i
      </button>
      {isOpen ? (
        <Sheet title="Password tip" level={SHEET_LEVEL + 10} className="password-tip-sheet" onClose={() => setIsOpen(false)}>
          <TipText />
        </Sheet>
      ) : null}
    </>
  );
}

/** The label of a new-password field with the tip of what a strong password needs: a tooltip to its right, a sheet on mobile. */
export function PasswordLabel({ htmlFor, children }: { htmlFor: string; children: string }) {
  return (
    <div className="password-label">
      <label htmlFor={htmlFor}>{children}</label>
      {isMobile ? <PasswordTipSheetButton /> : <InfoTip content={<TipText />} />}
    </div>
  );
}
