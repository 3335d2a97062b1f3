import { Link } from 'react-router';
import { Logo } from '../../kit/Logo';
import { LANDING_URL } from '../config';
import { APP_ROUTES, DEFAULT_MAILBOXES_PATH } from '../constants';
import { useAppSelector } from '../store/store';
import { SidebarFolders } from '../../mail/folders/SidebarFolders';
import { SidebarAliases } from '../../settings/SidebarAliases';
import { useNewComposer } from '../../composer/ComposerWrapper';

const SECURE_MODE_TIP =
  'Secure mode on\nThe indicator shows when you are in secure mode. It will turn off if you reload the page.';

/** Desktop sidebar: logo, compose, folders and aliases. */
export function Sidebar() {
  const mailboxes = useAppSelector((state) => state.mailbox.data);
  const secure = useAppSelector((state) => state.user.password !== null);
  const openNewComposer = useNewComposer();
  const inbox = mailboxes.find((mailbox) => mailbox.path === DEFAULT_MAILBOXES_PATH.INBOX);
  return (
    <aside className="sidebar">
      {inbox ? (
        <Link to={APP_ROUTES.MAILBOX(inbox.id)} className="sidebar-logo" title={secure ? SECURE_MODE_TIP : undefined}>
          <Logo secure={secure} />
        </Link>
      ) : (
        <a href={LANDING_URL} className="sidebar-logo">
          <Logo />
        </a>
      )}
      <button type="button" className="sidebar-compose" onClick={openNewComposer}>
        Compose
      </button>
      <hr />
      <SidebarFolders />
      <hr />
      <SidebarAliases />
    </aside>
  );
}
