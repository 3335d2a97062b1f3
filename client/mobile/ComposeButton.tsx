import { useLocation } from 'react-router';
import { useNewComposer } from '../composer/ComposerWrapper';
import { useAppSelector } from '../core/store/store';
import { PlusIcon } from '../mail/icons';
import './mobileList.css';

/** The round "+" at the bottom of the mailbox screens that starts a new message. */
export function ComposeButton() {
  const openNewComposer = useNewComposer();
  const { pathname } = useLocation();
  const hasSelection = useAppSelector((state) => state.message.selected.length > 0);
  const isSearching = useAppSelector((state) => state.message.isFocused);
  if (hasSelection || isSearching || pathname.includes('message') || pathname.includes('encrypted-content')) return null;
  return (
    <button type="button" className="mobile-compose" aria-label="New message" onClick={openNewComposer}>
      <PlusIcon size={28} />
    </button>
  );
}
