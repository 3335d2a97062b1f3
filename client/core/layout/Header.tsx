import { useState } from 'react';
import { ArrowDownIcon } from '../../mail/icons';
import { entryOf } from '../../mail/list/messageActions';
import { useShownMessages } from '../../mail/list/useShownMessages';
import { SearchBox } from '../../mail/search/SearchBox';
import { SearchBoxMobile } from '../../mail/search/SearchBoxMobile';
import { Profile } from '../../settings/Profile';
import { ActiveFilterIcon, currentMobileFilter, MobileFilters } from '../../mobile/MobileFilters';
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

/** Selection mode: the count with "Select All" and "Cancel"; otherwise the mailbox, the filter and the menu button. */
function HeaderMobileContent({ onMenu, onFilters, isFiltersOpen }: { onMenu: () => void; onFilters: () => void; isFiltersOpen: boolean }) {
  const dispatch = useAppDispatch();
  const selectedCount = useAppSelector((state) => state.message.selected.length);
  const mailbox = useAppSelector((state) => state.mailbox.selected);
  const rows = useShownMessages();
  const filter = useAppSelector((state) => state.message.filter);
  if (selectedCount > 0) {
    return (
      <div className="header-mobile">
        <span className="header-mobile-title">Selected: {selectedCount}</span>
        {/* Only the rows shown: a bulk delete must never reach messages the filter hides. */}
        <button type="button" className="header-mobile-button" onClick={() => dispatch(messageSlice.actions.setSelected(rows.map(entryOf)))}>
          Select All
        </button>
        <button type="button" className="header-mobile-button" onClick={() => dispatch(messageSlice.actions.setSelected([]))}>
          Cancel
        </button>
      </div>
    );
  }
  return (
    <>
      <div className="header-mobile">
        <h1 className="header-mobile-title">{mailbox?.name}</h1>
        {mailbox && mailbox.unseen > 0 ? (
          <span className="header-unseen" aria-label={`${mailbox.unseen} unread`}>
            {mailbox.unseen}
          </span>
        ) : null}
        <ActiveFilterIcon />
        <button type="button" className="mobile-filter-toggle" aria-label="Filters" aria-expanded={isFiltersOpen} onClick={onFilters}>
          <ArrowDownIcon size={20} />
        </button>
        <button type="button" className="header-mobile-burger" aria-label="Menu" onClick={onMenu}>
          <BurgerIcon />
        </button>
      </div>
      <p className="mobile-filter-current">{currentMobileFilter(filter).title}</p>
    </>
  );
}

/**
 * The mailbox, selection or search row. The search field folds in while the list scrolls down with
 * nothing selected, and stays while it has focus, which hides the rest.
 */
function HeaderMobile() {
  const [isMenuOpen, setIsMenuOpen] = useState(false);
  const [isFiltersOpen, setIsFiltersOpen] = useState(false);
  const isFocused = useAppSelector((state) => state.message.isFocused);
  const direction = useAppSelector((state) => state.message.direction);
  const hasSelection = useAppSelector((state) => state.message.selected.length > 0);
  return (
    <header className="header header-mobile-bar">
      {isFocused ? null : (
        <HeaderMobileContent onMenu={() => setIsMenuOpen(true)} onFilters={() => setIsFiltersOpen(true)} isFiltersOpen={isFiltersOpen} />
      )}
      <SearchBoxMobile isShown={direction === 'down' && !hasSelection} />
      <MobileMenu isOpen={isMenuOpen} onOpenChange={setIsMenuOpen} />
      {isFiltersOpen ? <MobileFilters onClose={() => setIsFiltersOpen(false)} /> : null}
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
