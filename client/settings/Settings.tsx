import { useEffect, useRef, useState } from 'react';
import { aliasApi } from '../core/api/aliasApi';
import { settingApi } from '../core/api/settingApi';
import { isMobile } from '../core/device';
import { useIpLocation } from './ipLocation';
import { SettingsContent } from './SettingsContent';
import { SettingsMenu } from './SettingsMenu';
import type { SettingsSection } from './settingsMenu';
import './settings.css';

export interface SettingsProps {
  onClose: () => void;
  defaultSelected?: SettingsSection;
}

/** The settings dialog's body: the menu and the selected section. */
export function Settings({ onClose, defaultSelected }: SettingsProps) {
  const [selected, setSelected] = useState<SettingsSection | null>(defaultSelected ?? (isMobile ? null : 'account'));

  // Held while open; a cached answer younger than a minute is reused.
  const location = useIpLocation();
  settingApi.useGetSessionsQuery();
  settingApi.useGetAutoreplyQuery();
  aliasApi.useGetAliasesQuery({ isMount: true });

  useCloseOnHistoryBack(() => {
    setSelected(null);
    onClose();
  });

  return (
    <div className="settings">
      {isMobile && selected ? null : <SettingsMenu selected={selected} onSelect={setSelected} onClose={onClose} />}
      {selected ? <SettingsContent selected={selected} location={location} onBack={() => setSelected(null)} onClose={onClose} /> : null}
    </div>
  );
}

/** Pushes an entry with the same address so that the browser's Back closes the dialog instead of leaving the page. */
function useCloseOnHistoryBack(close: () => void) {
  const latest = useRef(close);
  latest.current = close;
  const isPushed = useRef(false);
  useEffect(() => {
    if (!isPushed.current) {
      window.history.pushState(window.history.state, '', window.location.href);
      isPushed.current = true;
    }
    const onBack = () => latest.current();
    window.addEventListener('popstate', onBack);
    return () => window.removeEventListener('popstate', onBack);
  }, []);
}
