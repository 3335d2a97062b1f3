import { useState } from 'react';
import type { Mailbox } from '../core/records';
import { Sheet } from '../kit/Sheet';
import { useFolderCommands } from '../mail/folders/folderCommands';
import { ProfileSettings } from '../settings/ProfileSettings';
import type { SettingsSection } from '../settings/settingsMenu';
import { MobileMenuAccount } from './MobileMenuAccount';
import { MobileMenuAliases } from './MobileMenuAliases';
import { MobileFolderActions, MobileMenuFolders } from './MobileMenuFolders';
import { MobileMenuUser } from './MobileMenuUser';

export const MOBILE_MENU_TABS = [
  { key: 'folders', title: 'Folders' },
  { key: 'aliases', title: 'Aliases' },
  { key: 'account', title: 'Account' },
] as const;
export type MobileMenuTab = (typeof MOBILE_MENU_TABS)[number]['key'];

export function MobileMenuTabs({ tab, onChange }: { tab: MobileMenuTab; onChange: (tab: MobileMenuTab) => void }) {
  return (
    <div className="mobile-menu-tabs" role="tablist">
      {MOBILE_MENU_TABS.map((entry) => (
        <button
          key={entry.key}
          type="button"
          role="tab"
          aria-selected={entry.key === tab}
          className="mobile-menu-tab"
          onClick={() => onChange(entry.key)}
        >
          {entry.title}
        </button>
      ))}
    </div>
  );
}

/**
 * The burger menu and the sheets it leads to. Those outlive the menu: the menu closes before a
 * folder dialog opens and comes back once the dialog is done.
 */
export function MobileMenu({ isOpen, onOpenChange }: { isOpen: boolean; onOpenChange: (isOpen: boolean) => void }) {
  const [tab, setTab] = useState<MobileMenuTab>('folders');
  const [actionsFor, setActionsFor] = useState<Mailbox | null>(null);
  const [settings, setSettings] = useState<{ section?: SettingsSection } | null>(null);
  const { openCreate } = useFolderCommands();
  const close = () => onOpenChange(false);
  const reopen = () => onOpenChange(true);

  return (
    <>
      {isOpen ? (
        <Sheet title="Menu" hideTitle onClose={close} className="mobile-menu">
          <MobileMenuUser />
          <MobileMenuTabs tab={tab} onChange={setTab} />
          <div role="tabpanel" className="mobile-menu-panel">
            {tab === 'folders' ? (
              <MobileMenuFolders
                onClose={close}
                onCreate={() => {
                  close();
                  openCreate(reopen, reopen);
                }}
                onActions={setActionsFor}
              />
            ) : null}
            {tab === 'aliases' ? <MobileMenuAliases onClose={close} /> : null}
            {tab === 'account' ? (
              <MobileMenuAccount
                onClose={close}
                onSettings={(section) => {
                  close();
                  setSettings({ section });
                }}
              />
            ) : null}
          </div>
        </Sheet>
      ) : null}
      {actionsFor ? (
        <MobileFolderActions key={actionsFor.id} folder={actionsFor} onDone={() => setActionsFor(null)} closeMenu={close} reopenMenu={reopen} />
      ) : null}
      {settings ? <ProfileSettings defaultSelected={settings.section} onClose={() => setSettings(null)} /> : null}
    </>
  );
}
