import { useState } from 'react';
import { toast } from 'react-toastify';
import { userApi } from '../core/api/userApi';
import type { Mailbox } from '../core/records';
import { aliasSlice } from '../core/store/aliasSlice';
import { resetStore } from '../core/store/resetStore';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { uiSlice } from '../core/store/uiSlice';
import { removeDomenFromAddress } from '../core/text';
import { Avatar } from '../kit/Avatar';
import { Sheet } from '../kit/Sheet';
import { DeleteMailboxDialog } from '../mail/folders/DeleteMailboxForm';
import { useFolderCommands } from '../mail/folders/folderCommands';
import { CheckIcon, PlusIcon } from '../mail/icons';
import { ProfileSettings } from '../settings/ProfileSettings';
import type { SettingsSection } from '../settings/settingsMenu';
import { MobileMenuFolders } from './MobileMenuFolders';

export const MOBILE_MENU_TABS = [
  { key: 'folders', title: 'Folders' },
  { key: 'aliases', title: 'Aliases' },
  { key: 'account', title: 'Account' },
] as const;
export type MobileMenuTab = (typeof MOBILE_MENU_TABS)[number]['key'];

// The folder actions open above the menu's level.
const ACTIONS_LEVEL = 22;

export function MobileMenuUser() {
  const profile = useAppSelector((state) => state.user.data);
  const name = profile?.name || profile?.username || '';
  const address = profile?.address ?? '';
  const copy = async () => {
    toast.dismiss();
    try {
      await navigator.clipboard.writeText(address);
    } catch (error) {
      console.error('Failed to copy the address: ', error);
      return;
    }
    toast.success('Email address copied to clipboard');
  };
  return (
    <div className="mobile-menu-user">
      <Avatar name={name} size={40} />
      <div className="mobile-menu-user-text">
        <span className="mobile-menu-user-name">{name}</span>
        <span className="mobile-menu-user-address">{address}</span>
      </div>
      <button type="button" className="mobile-menu-copy" aria-label="Copy email address" onClick={() => void copy()}>
        <svg width="20" height="20" viewBox="0 0 24 24" aria-hidden="true">
          <path d="M9 9h10v10H9zM5 15V5h10" fill="none" stroke="currentColor" strokeWidth="2" strokeLinejoin="round" />
        </svg>
      </button>
    </div>
  );
}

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

/** The "Aliases" tab: a filter of the message list; every choice closes the menu. */
export function MobileMenuAliases({ onClose }: { onClose: () => void }) {
  const dispatch = useAppDispatch();
  const aliases = useAppSelector((state) => state.alias.data);
  const selected = useAppSelector((state) => state.alias.selected);
  const mainAddress = useAppSelector((state) => state.user.data?.address);
  const others = aliases.filter((alias) => alias.active && alias.address !== mainAddress);
  const choose = (action: () => void) => {
    action();
    onClose();
  };
  return (
    <ul className="mobile-menu-list" aria-label="Aliases">
      <li className="mobile-menu-row">
        <button type="button" className="mobile-menu-item" onClick={() => choose(() => dispatch(aliasSlice.actions.setSelected(null)))}>
          <span className="mobile-menu-name">All aliases enabled</span>
          {selected ? null : <CheckIcon size={18} className="mobile-menu-check" />}
        </button>
      </li>
      {others.map((alias) => (
        <li key={alias.id} className="mobile-menu-row">
          <button
            type="button"
            className="mobile-menu-item"
            aria-pressed={selected?.id === alias.id}
            onClick={() => choose(() => dispatch(aliasSlice.actions.setSelected(alias)))}
          >
            <span className="mobile-menu-name">{removeDomenFromAddress(alias.address)}</span>
            {selected?.id === alias.id ? <CheckIcon size={18} className="mobile-menu-check" /> : null}
          </button>
        </li>
      ))}
      <li className="mobile-menu-row">
        <button
          type="button"
          className="mobile-menu-item"
          onClick={() => choose(() => dispatch(uiSlice.actions.createAddress({ defaultStep: 'type' })))}
        >
          <PlusIcon size={22} />
          <span className="mobile-menu-name">Create alias</span>
        </button>
      </li>
    </ul>
  );
}

export function MobileMenuAccount({ onSettings, onClose }: { onSettings: (section?: SettingsSection) => void; onClose: () => void }) {
  const dispatch = useAppDispatch();
  const session = useAppSelector((state) => state.user.session);
  const [logout] = userApi.useLogoutMutation();
  const signOut = async () => {
    if (session) await logout([session]);
    dispatch(resetStore());
    onClose();
  };
  return (
    <ul className="mobile-menu-list" aria-label="Account">
      <li className="mobile-menu-row">
        <button type="button" className="mobile-menu-item" onClick={() => onSettings('security')}>
          <span className="mobile-menu-name">Security</span>
        </button>
      </li>
      <li className="mobile-menu-row">
        <button type="button" className="mobile-menu-item" onClick={() => onSettings()}>
          <span className="mobile-menu-name">Settings</span>
        </button>
      </li>
      <li className="mobile-menu-row">
        <button type="button" className="mobile-menu-item" onClick={() => void signOut()}>
          <span className="mobile-menu-name">Logout</span>
        </button>
      </li>
    </ul>
  );
}

/**
 * The burger menu and the sheets it leads to. Those outlive the menu: the menu closes before a
 * folder dialog opens and comes back once the dialog is done.
 */
export function MobileMenu({ isOpen, onOpenChange }: { isOpen: boolean; onOpenChange: (isOpen: boolean) => void }) {
  const [tab, setTab] = useState<MobileMenuTab>('folders');
  const [actionsFor, setActionsFor] = useState<Mailbox | null>(null);
  const [deleting, setDeleting] = useState<Mailbox | null>(null);
  const [settings, setSettings] = useState<{ section?: SettingsSection } | null>(null);
  const { openCreate, openRename, remove } = useFolderCommands();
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
        <Sheet title={actionsFor.name} level={ACTIONS_LEVEL} onClose={() => setActionsFor(null)}>
          <ul className="mobile-menu-list">
            <li className="mobile-menu-row">
              <button
                type="button"
                className="mobile-menu-item"
                onClick={() => {
                  setActionsFor(null);
                  close();
                  openRename(actionsFor, reopen);
                }}
              >
                <span className="mobile-menu-name">Rename folder</span>
              </button>
            </li>
            <li className="mobile-menu-row">
              <button
                type="button"
                className="mobile-menu-item"
                onClick={() => {
                  setActionsFor(null);
                  close();
                  setDeleting(actionsFor);
                }}
              >
                <span className="mobile-menu-name">Delete folder</span>
              </button>
            </li>
          </ul>
        </Sheet>
      ) : null}
      {deleting ? (
        <DeleteMailboxDialog
          folder={deleting}
          onClose={() => setDeleting(null)}
          onDelete={async (destination) => {
            await remove(deleting, destination);
            setDeleting(null);
          }}
        />
      ) : null}
      {settings ? <ProfileSettings defaultSelected={settings.section} onClose={() => setSettings(null)} /> : null}
    </>
  );
}
