// Pure pieces of the message list: the filter, previews, dates, the expiry badge and row texts.
import { TZDate } from '@date-fns/tz';
import { differenceInDays, differenceInHours, differenceInMinutes, format } from 'date-fns';
import { enUS } from 'date-fns/locale';
import { DEFAULT_MAILBOXES_PATH } from '../../core/constants';
import type { Address, Attachment, EncryptionType, Message, Participant, TimeFormat } from '../../core/records';
import { hasPassed } from '../protected/unlockPasswordMessage';

export type MessageFilter = 'all' | 'read' | 'unread' | 'starred' | 'attachments';

export interface FilterOption {
  label: MessageFilter;
  title: string;
}

export const FILTER_MESSAGES_OPTIONS: FilterOption[] = [
  { label: 'all', title: 'All messages' },
  { label: 'read', title: 'Read' },
  { label: 'unread', title: 'Unread' },
  { label: 'starred', title: 'Starred' },
  { label: 'attachments', title: 'With attachments' },
];

export const FILTER_MESSAGES_OPTIONS_MOBILE: FilterOption[] = [
  { label: 'all', title: 'All' },
  { label: 'starred', title: 'Starred' },
  { label: 'attachments', title: 'With attachments' },
  { label: 'read', title: 'Read' },
  { label: 'unread', title: 'Unread' },
];

/** The rows shown: first by the selected alias (messages without `address` pass), then by `filter`. */
export function filterMessage(messages: readonly Message[], filter: string, alias: Pick<Address, 'id'> | null | undefined): Message[] {
  const byAlias = alias ? messages.filter((message) => !message.address || message.address === alias.id) : messages;
  switch (filter) {
    case 'attachments':
      return byAlias.filter((message) => (message.attachments?.length ?? 0) > 0);
    case 'read':
      return byAlias.filter((message) => message.seen);
    case 'unread':
      return byAlias.filter((message) => !message.seen);
    case 'starred':
      return byAlias.filter((message) => message.flagged);
    default:
      return [...byAlias];
  }
}

const FORWARD_MARK = '---------- Forwarded message ---------';

export function getCurrentIntro({
  intro,
  encryption,
  isMyAddress,
}: {
  intro: string | null | undefined;
  encryption: EncryptionType | null | undefined;
  isMyAddress: boolean;
}): string {
  if (encryption === 'a2a') return 'Velmor Secured message';
  if (encryption === 'password') return isMyAddress ? 'You have sent encrypted message.' : 'You have received an encrypted message';
  if (encryption === 'file') return 'Encrypted message';
  if (intro?.includes(FORWARD_MARK)) return 'Forwarded message';
  return intro ?? '';
}

export function deviceTimeZone(): string {
  return Intl.DateTimeFormat().resolvedOptions().timeZone;
}

const utcDay = (instant: Date) => instant.toISOString().slice(0, 10);

const MONTHS = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September', 'October', 'November', 'December'];

const pad = (value: number) => String(value).padStart(2, '0');

// A long list formats hundreds of dates per render: formatters and "today" are computed once.
const timeFormatters = new Map<string, Intl.DateTimeFormat>();

function timeFormatter(timeFormat: TimeFormat, timeZone: string): Intl.DateTimeFormat {
  const key = `${timeFormat}|${timeZone}`;
  let formatter = timeFormatters.get(key);
  if (!formatter) {
    formatter = new Intl.DateTimeFormat(
      'en-US',
      timeFormat === '12h'
        ? { timeZone, hour: 'numeric', minute: '2-digit', hour12: true }
        : { timeZone, hour: '2-digit', minute: '2-digit', hourCycle: 'h23' },
    );
    timeFormatters.set(key, formatter);
  }
  return formatter;
}

let todayCache = { key: '', day: '' };

/** The UTC date of the device's wall-clock reading taken as a time in `timeZone`. */
function todayInZone(now: Date, timeZone: string): string {
  const key = `${timeZone}|${Math.floor(now.getTime() / 60_000)}|${now.getTimezoneOffset()}`;
  if (todayCache.key !== key) {
    const wallClockInZone = new TZDate(
      now.getFullYear(),
      now.getMonth(),
      now.getDate(),
      now.getHours(),
      now.getMinutes(),
      now.getSeconds(),
      timeZone,
    );
    todayCache = { key, day: utcDay(new Date(wallClockInZone.getTime())) };
  }
  return todayCache.day;
}

/** The list's date column. `now` is the device's clock. */
export function formatMessagesListDate(date: string, timeFormat: TimeFormat, timeZone: string, now: Date = new Date()): string {
  const instant = new Date(date);
  if (Number.isNaN(instant.getTime())) return '';
  if (utcDay(instant) === todayInZone(now, timeZone)) {
    // Newer ICU data puts a narrow no-break space before AM/PM.
    return timeFormatter(timeFormat, timeZone).format(instant).replace(/\u202f/g, ' ');
  }
  if (instant.getFullYear() === now.getFullYear() && instant.getMonth() === now.getMonth()) {
    return `${pad(instant.getDate())} ${MONTHS[instant.getMonth()]}`;
  }
  return `${pad(instant.getDate())}.${pad(instant.getMonth() + 1)}.${instant.getFullYear()}`;
}

export type BadgeType = 'year' | 'hour' | 'minute';

/** Whole units left until `expiry`, rounded down; a past expiry reads "0 m". */
export function timeUntil(expiry: string, timeZone: string, now: Date = new Date()): { text: string; type: BadgeType } {
  const end = new TZDate(new Date(expiry).getTime(), timeZone);
  const start = new TZDate(now.getTime(), timeZone);
  const days = differenceInDays(end, start);
  if (days >= 1) return { text: `${days} d`, type: 'year' };
  const hours = differenceInHours(end, start);
  if (hours >= 1) return { text: `${hours} h`, type: 'hour' };
  return { text: `${Math.max(0, differenceInMinutes(end, start))} m`, type: 'minute' };
}

const BADGE_COLORS: Record<BadgeType, { background: string; color: string }> = {
  year: { background: '#D9F9E6', color: '#2F9461' },
  hour: { background: '#FBF2CB', color: '#C8811A' },
  minute: { background: '#FDE9E9', color: '#CD3636' },
};

export function getColorsFromDateForBadge(type: BadgeType): { background: string; color: string } {
  return BADGE_COLORS[type];
}

/** A password message whose expiry has passed. */
export function isExpiredMessage(message: Pick<Message, 'encryptionType' | 'encryptedContent'>, now: number = Date.now()): boolean {
  return message.encryptionType === 'password' && hasPassed(message.encryptedContent?.expiredAt, now);
}

const participantName = (participant: Participant | null | undefined) => participant?.name || participant?.address || '';

const isOutgoingMailbox = (path: string | undefined) =>
  path === DEFAULT_MAILBOXES_PATH.SENT || path === DEFAULT_MAILBOXES_PATH.DRAFTS;

/** The name the avatar is drawn from, upper-cased. */
export function avatarName(message: Pick<Message, 'from' | 'to'>, mailboxPath: string | undefined): string {
  const first = isOutgoingMailbox(mailboxPath) ? message.to?.[0] : undefined;
  return (participantName(first) || participantName(message.from)).toUpperCase();
}

/** The row's author line, with the thread size after it when the thread has more than one message. */
export function authorLine(message: Pick<Message, 'from' | 'to' | 'threadSize'>, mailboxPath: string | undefined): string {
  const recipients = message.to ?? [];
  const sender = participantName(message.from);
  let line: string;
  if (isOutgoingMailbox(mailboxPath)) {
    line = recipients.length > 0 ? `To: ${recipients.map(participantName).join(', ')}` : sender;
  } else if (recipients.length > 1) {
    line = `${sender}, ${[recipients[0], recipients[recipients.length - 1]].map(participantName).join(', ')}`;
  } else {
    line = sender;
  }
  return (message.threadSize ?? 0) > 1 ? `${line} ${message.threadSize}` : line;
}

/** The chips of a row: real attachments only, encrypted files named without their extension. */
export function attachmentChips(message: Pick<Message, 'attachments' | 'encryptionType'>): { attachment: Attachment; hideType: boolean }[] {
  return (message.attachments ?? [])
    .filter((attachment) => attachment.disposition === 'attachment')
    .map((attachment) => ({
      attachment,
      hideType:
        message.encryptionType === 'file' &&
        (attachment.filename.includes('Encrypted email') || attachment.filename.includes('Encrypted file')),
    }));
}

/** The search drop-down's second line. */
export function suggestionLine(message: Pick<Message, 'from' | 'to' | 'cc' | 'bcc'>, mailboxPath: string | undefined): string {
  if (mailboxPath === DEFAULT_MAILBOXES_PATH.SENT) {
    const everyone = [...(message.to ?? []), ...(message.cc ?? []), ...(message.bcc ?? [])];
    return `Me to ${everyone.map(participantName).join(', ')}`;
  }
  return `${participantName(message.from)} to me`;
}

/** "d MMM" in the account's zone, for the search drop-down. */
export function formatSuggestionDate(date: string, timeZone: string): string {
  const instant = new Date(date);
  if (Number.isNaN(instant.getTime())) return '';
  return format(new TZDate(instant.getTime(), timeZone), 'd MMM', { locale: enUS });
}
