import { toast } from 'react-toastify';
import { useAppSelector } from '../core/store/store';
import { Avatar } from '../kit/Avatar';

/** The head of the burger menu: who is signed in, with a button that copies the address. */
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
