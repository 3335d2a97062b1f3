import { createContext, useContext, type ReactNode } from 'react';
import { isMobile } from '../core/device';

/** Returns from a section to the settings menu (mobile layout). */
export const SettingsBackContext = createContext<(() => void) | null>(null);

/** A section's title; on the mobile layout with a back arrow, to the menu unless `onBack` says where. */
export function SettingsTitle({ children, onBack }: { children: ReactNode; onBack?: () => void }) {
  const toMenu = useContext(SettingsBackContext);
  const back = onBack ?? toMenu;
  const title = <h2 className="settings-title">{children}</h2>;
  if (!isMobile || !back) return title;
  return (
    <div className="settings-title-bar">
      <button type="button" className="settings-back" aria-label="Back" onClick={back}>
        <svg width="22" height="22" viewBox="0 0 24 24" aria-hidden="true">
          <path d="M15 5l-7 7 7 7" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" strokeLinejoin="round" />
        </svg>
      </button>
      {title}
    </div>
  );
}
