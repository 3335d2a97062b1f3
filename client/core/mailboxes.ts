// The service's names of the main mailboxes, rewritten to the client's paths and names.
import type { Mailbox } from './records';

const MAILBOX_FORMAT: Record<string, string> = {
  INBOX: 'inbox',
  'Sent Mail': 'sent',
  Drafts: 'drafts',
  Trash: 'trash',
  Junk: 'junk',
};

export function formatMailboxes(list: Mailbox[] | null | undefined): Mailbox[] {
  return (list ?? []).map((mailbox) => {
    const path = MAILBOX_FORMAT[mailbox.path];
    return path ? { ...mailbox, path, name: path[0].toUpperCase() + path.slice(1) } : mailbox;
  });
}
