import { useEffect, useState } from 'react';
import { toast } from 'react-toastify';
import { userApi } from '../core/api/userApi';
import { resetStore } from '../core/store/resetStore';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { Avatar } from '../kit/Avatar';
import { Popover } from '../kit/Popover';
import { Tooltip } from '../kit/Tooltip';
import { ProfileSettings } from './ProfileSettings';
import './settings.css';

const COPIED_TOAST_ID = 'address-copied';
const TICK_MS = 2000;

/** The profile menu of the desktop top bar. */
export function Profile() {
  const dispatch = useAppDispatch();
  const profile = useAppSelector((state) => state.user.data);
  const session = useAppSelector((state) => state.user.session);
  const [logout] = userApi.useLogoutMutation();
  const [isOpen, setIsOpen] = useState(false);
  const [isSettingsOpen, setIsSettingsOpen] = useState(false);
  const label = profile?.name || profile?.username || '';

  const signOut = async () => {
    setIsOpen(false);
    if (session) await logout([session]);
    dispatch(resetStore());
  };

  return (
    <>
      <Popover
        isOpen={isOpen}
        onOpenChange={setIsOpen}
        align="right"
        offset={8}
        label="Profile menu"
        trigger={(props) => (
          <button type="button" className="profile-trigger" aria-label="Profile menu" {...props}>
            <Avatar name={label} />
          </button>
        )}
      >
        <div className="profile-menu">
          <div className="profile-card">
            <Avatar name={label} size={40} />
            <div className="profile-card-text">
              <span className="profile-name">{label}</span>
              <span className="profile-address">{profile?.address}</span>
            </div>
            <CopyAddressButton address={profile?.address ?? ''} />
          </div>
          <hr className="profile-rule" />
          <button
            type="button"
            className="profile-action"
            onClick={() => {
              setIsOpen(false);
              setIsSettingsOpen(true);
            }}
          >
            Settings
          </button>
          <button type="button" className="profile-action" onClick={signOut}>
            Logout
          </button>
        </div>
      </Popover>
      {isSettingsOpen ? <ProfileSettings onClose={() => setIsSettingsOpen(false)} /> : null}
    </>
  );
}

function CopyAddressButton({ address }: { address: string }) {
  const [isCopied, setIsCopied] = useState(false);

  useEffect(() => {
    if (!isCopied) return;
    const timer = setTimeout(() => setIsCopied(false), TICK_MS);
    return () => clearTimeout(timer);
  }, [isCopied]);

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(address);
    } catch (error) {
      console.error('Failed to copy the address: ', error);
      return;
    }
    // One toast however often the button is pressed.
    if (!toast.isActive(COPIED_TOAST_ID)) toast.success('Email address copied to clipboard', { toastId: COPIED_TOAST_ID });
    setIsCopied(true);
  };

  return (
    <Tooltip content="Copy email address" placement="bottom">
      <button type="button" className="profile-copy" aria-label="Copy email address" data-copied={isCopied} onClick={copy}>
        <svg width="16" height="16" viewBox="0 0 24 24" aria-hidden="true">
          <path
            d={isCopied ? 'M5 12.5l4.5 4.5L19 7.5' : 'M9 9h10v10H9zM5 15V5h10'}
            fill="none"
            stroke="currentColor"
            strokeWidth="2"
            strokeLinecap="round"
            strokeLinejoin="round"
          />
        </svg>
      </button>
    </Tooltip>
  );
}
