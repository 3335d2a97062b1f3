import { SearchBox } from '../../mail/search/SearchBox';
import { Profile } from '../../settings/Profile';
import { isMobile } from '../device';
import { useAppSelector } from '../store/store';

function HeaderMobileContent() {
  const selectedCount = useAppSelector((state) => state.message.selected.length);
  const mailbox = useAppSelector((state) => state.mailbox.selected);
  if (selectedCount > 0) return <div className="header-mobile">Selected: {selectedCount}</div>;
  return (
    <div className="header-mobile">
      <span>{mailbox?.name}</span>
      {mailbox && mailbox.unseen > 0 ? <span className="header-unseen">{mailbox.unseen}</span> : null}
    </div>
  );
}

/** Top bar of the signed-in area. */
export function Header() {
  if (isMobile) {
    return (
      <header className="header">
        <HeaderMobileContent />
      </header>
    );
  }
  return (
    <header className="header">
      <SearchBox />
      <Profile />
    </header>
  );
}
