import { Link } from 'react-router';
import { Logo } from '../../kit/Logo';
import { LANDING_URL } from '../config';
import { APP_ROUTES, DEFAULT_MAILBOXES_PATH } from '../constants';
import { useAppSelector } from '../store/store';

const SECURE_MODE_TIP =
  'Secure mode on\nThe indicator shows when you are in secure mode. It will turn off if you reload the page.';

/** Desktop sidebar: logo, compose, folders and aliases. */
export function Sidebar() {
  const mailboxes = useAppSelector((state) => state.mailbox.data);
  const selected = useAppSelector((state) => state.mailbox.selected);
  const aliases = useAppSelector((state) => state.alias.data);
  const secure = useAppSelector((state) => state.user.password !== null);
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
      <button type="button" className="sidebar-compose">
        Compose
      </button>
      <hr />
      <nav aria-label="Folders">
        {mailboxes.map((mailbox) => (
          <Link
            key={mailbox.id}
            to={APP_ROUTES.MAILBOX(mailbox.id)}
            className={mailbox.id === selected?.id ? 'sidebar-folder sidebar-folder-selected' : 'sidebar-folder'}
          >
            <span>{mailbox.name}</span>
            {mailbox.unseen > 0 ? <span className="sidebar-unseen">{mailbox.unseen}</span> : null}
          </Link>
        ))}
      </nav>
      <hr />
      <ul className="sidebar-aliases" aria-label="Aliases">
        {aliases
          .filter((alias) => alias.active)
          .map((alias) => (
            <li key={alias.id}>{alias.address}</li>
          ))}
      </ul>
    </aside>
  );
}
