import { useState } from 'react';
import { SearchBox } from '../../mail/search/SearchBox';
import { useShownMessages } from '../../mail/list/useShownMessages';
import { Profile } from '../../settings/Profile';
import { MobileMenu } from '../../mobile/MobileMenu';
import { isMobile } from '../device';
import { messageSlice } from '../store/messageSlice';
import { useAppDispatch, useAppSelector } from '../store/store';

function BurgerIcon() {
  return (
    <svg width="24" height="24" viewBox="0 0 24 24" aria-hidden="true">
      <path d="M4 7h16M4 12h16M4 17h16" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" />
    </svg>
  );
}

/** Selection mode: the count with "Select All" and "Cancel"; otherwise the mailbox and the menu button. */
function HeaderMobileContent({ onMenu }: { onMenu: () => void }) {
  const dispatch = useAppDispatch();
  const selectedCount = useAppSelector((state) => state.message.selected.length);
  const mailbox = useAppSelector((state) => state.mailbox.selected);
  const rows = useShownMessages();
  if (selectedCount > 0) {
    return (
      <div className="header-mobile">
        <span className="header-mobile-title">Selected: {selectedCount}</span>
        <button
          type="button"
          className="header-mobile-button"
          onClick={() =>
            dispatch(messageSlice.actions.setSelected(rows.map(({ id, mailbox: box, thread }) => ({ id, mailbox: box, thread }))))
          }
        >
          Select All
        </button>
        <button type="button" className="header-mobile-button" onClick={() => dispatch(messageSlice.actions.setSelected([]))}>
          Cancel
        </button>
      </div>
    );
  }
  return (
    <div className="header-mobile">
      <h1 className="header-mobile-title">{mailbox?.name}</h1>
      {mailbox && mailbox.unseen > 0 ? (
        <span className="header-unseen" aria-label={`${mailbox.unseen} unread`}>
          {mailbox.unseen}
        </span>
      ) : null}
      <button type="button" className="header-mobile-burger" aria-label="Menu" onClick={onMenu}>
        <BurgerIcon />
      </button>
    </div>
  );
}

function HeaderMobile() {
  const [isMenuOpen, setIsMenuOpen] = useState(false);
  return (
    <header className="header header-mobile-bar">
      <HeaderMobileContent onMenu={() => setIsMenuOpen(true)} />
      <MobileMenu isOpen={isMenuOpen} onOpenChange={setIsMenuOpen} />
    </header>
  );
}

/** Top bar of the signed-in area; on the mobile layout the mailbox page draws it. */
export function Header() {
  if (isMobile) return <HeaderMobile />;
  return (
    <header className="header">
      <SearchBox />
      <Profile />
    </header>
  );
}
