// The extra filters of a search on phones, applied to the service's answer.
import type { Message } from '../../core/records';

export type SearchEmailOption = 'all' | 'unread' | 'attachment' | 'star' | 'encrypted';

export const SEARCH_EMAIL_OPTIONS: { label: SearchEmailOption; title: string }[] = [
  { label: 'all', title: 'All emails' },
  { label: 'unread', title: 'Unread' },
  { label: 'attachment', title: 'With attachment' },
  { label: 'star', title: 'Starred' },
  { label: 'encrypted', title: 'Encrypted' },
];

export interface SearchFilterValues {
  /** Mailbox id searched in. */
  folders: string;
  emails: SearchEmailOption;
  /** "all" or an alias address. */
  aliases: string;
}

const EMAIL_TESTS: Record<SearchEmailOption, (message: Message) => boolean> = {
  all: () => true,
  unread: (message) => !message.seen,
  // Pictures inside the body do not count as attachments.
  attachment: (message) => (message.attachments ?? []).some((attachment) => attachment.disposition !== 'inline'),
  star: (message) => message.flagged,
  encrypted: (message) => Boolean(message.encryptionType),
};

function concernsAlias(message: Message, alias: string): boolean {
  if (message.from?.address?.includes(alias)) return true;
  const recipients = [...(message.to ?? []), ...(message.cc ?? []), ...(message.bcc ?? [])];
  return recipients.some((recipient) => recipient.address === alias);
}

export function applySearchFilters(messages: readonly Message[], filters: Pick<SearchFilterValues, 'emails' | 'aliases'>): Message[] {
  const byEmail = EMAIL_TESTS[filters.emails] ?? EMAIL_TESTS.all;
  return messages.filter((message) => byEmail(message) && (filters.aliases === 'all' || concernsAlias(message, filters.aliases)));
}
