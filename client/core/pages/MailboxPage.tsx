import { Link } from 'react-router';
import { APP_ROUTES } from '../constants';
import { useAppSelector } from '../store/store';

/** The mailbox's messages by subject, until the full list arrives. */
export function MailboxPage() {
  const mailbox = useAppSelector((state) => state.mailbox.selected);
  const messages = useAppSelector((state) => state.message.data.results ?? []);
  return (
    <section className="mailbox-page">
      <h1>{mailbox?.name ?? ''}</h1>
      <ul className="message-rows" aria-label="Messages">
        {messages.map((message) => (
          <li key={`${message.mailbox}/${message.id}`} className={message.seen ? 'message-row' : 'message-row message-row-unseen'}>
            <Link to={APP_ROUTES.MESSAGE(message.mailbox, message.id)}>{message.subject || '(no subject)'}</Link>
          </li>
        ))}
      </ul>
    </section>
  );
}
