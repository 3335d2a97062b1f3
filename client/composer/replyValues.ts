// Who a reply, reply to all or forward goes to, and the values such a composer opens with.
import type { Address, Message, Participant, Profile } from '../core/records';
import { generateBlockquote, generateForward } from '../mail/html/messageHtml';
import { carriedAttachments, type ComposerAction, type ComposerRecipient, type ComposerValues } from './composerValues';

type Party = Pick<Participant, 'address' | 'name'>;

const lower = (address: string) => address.toLowerCase();

function uniqueByAddress<T extends { address: string }>(list: readonly T[]): T[] {
  const seen = new Set<string>();
  return list.filter((entry) => {
    const key = lower(entry.address);
    if (seen.has(key)) return false;
    seen.add(key);
    return true;
  });
}

const party = ({ address, name }: Party): ComposerRecipient => ({ address, name: name ?? '' });

export interface ReplyRecipients {
  from: ComposerRecipient;
  to: ComposerRecipient[];
  cc: ComposerRecipient[];
  bcc: ComposerRecipient[];
}

export function getCurrentRecipientForInlineComposer(
  message: Message,
  action: ComposerAction,
  profile: Pick<Profile, 'address' | 'name'> | null,
  addresses: readonly Pick<Address, 'address'>[],
  threads: readonly Message[] = [],
): ReplyRecipients {
  const own = new Set(addresses.map((entry) => lower(entry.address)));
  if (profile) own.add(lower(profile.address));
  const isOwn = (address: string) => own.has(lower(address));
  const sender = message.from;
  const received = [...(message.to ?? []), ...(message.cc ?? []), ...(message.bcc ?? [])];

  let from: ComposerRecipient;
  if (profile && lower(sender.address) === lower(profile.address)) {
    from = { address: sender.address, name: profile.name || sender.name || sender.address };
  } else {
    const chosen =
      received.find((entry) => addresses.some((own) => lower(own.address) === lower(entry.address))) ??
      threads.find((entry) => isOwn(entry.from.address))?.from ??
      sender;
    const name =
      profile && lower(chosen.address) === lower(profile.address)
        ? profile.name
        : chosen.name || chosen.address || sender.name || sender.address;
    from = { address: chosen.address, name };
  }

  if (action === 'forward') return { from, to: [], cc: [], bcc: [] };

  const candidates = [message, ...threads].flatMap((entry) => [...(entry.to ?? []), entry.from]);
  let to = uniqueByAddress(candidates.filter((entry) => !isOwn(entry.address)).map(party));
  if (to.length === 0) to = [from];
  const cc = uniqueByAddress([...(message.cc ?? []), ...(message.bcc ?? [])].filter((entry) => !isOwn(entry.address)).map(party));
  const bcc = action === 'reply' ? (message.bcc ?? []).map(party) : [];
  return { from, to, cc, bcc };
}

export function getDefaultValuesForOpenComposer(
  action: ComposerAction,
  message: Message,
  profile: Pick<Profile, 'address' | 'name'> | null,
  addresses: readonly Pick<Address, 'address'>[],
  threads: readonly Message[] = [],
): ComposerValues {
  const recipients = getCurrentRecipientForInlineComposer(message, action, profile, addresses, threads);
  const isEncryptedContent = Boolean(message.isEncryptedContent);
  const isA2a = message.encryptionType === 'a2a';
  const encryptedKey = typeof message.encryptedKey === 'string' ? message.encryptedKey : undefined;
  return {
    ...recipients,
    ...(isEncryptedContent ? { from: message.from, to: (message.to ?? []).map(party) } : {}),
    encryption: isA2a ? 'a2a' : null,
    onlyA2a: isA2a,
    subject: message.subject,
    attachments: action === 'forward' ? carriedAttachments(message.attachments) : [],
    blockquote: generateBlockquote(message),
    ...(action === 'forward' ? { html: generateForward(message) } : {}),
    focus: action === 'forward',
    reference: { action, mailbox: message.mailbox, id: message.id },
    ...(encryptedKey ? { key: encryptedKey } : {}),
    isEncryptedContent,
    isMobileInline: true,
  };
}

/** The To and Cc the inline action switch sets for a new action. */
export function getSwitchedRecipients(
  action: ComposerAction,
  message: Message,
  currentFrom: string | undefined,
  addresses: readonly Pick<Address, 'address'>[],
): { to: ComposerRecipient[]; cc: ComposerRecipient[] } {
  if (action === 'forward') return { to: [], cc: [] };
  const own = new Set(addresses.map((entry) => lower(entry.address)));
  const isOwn = (address: string) => own.has(lower(address));
  const sender = message.from;
  const bcc = (message.bcc ?? []).map(party);
  if (isOwn(sender.address)) {
    return {
      to: (message.to ?? []).filter((entry) => !isOwn(entry.address)).map(party),
      cc: bcc.filter((entry) => !isOwn(entry.address)),
    };
  }
  const to = [{ address: sender.address, name: sender.name || sender.address }];
  if (action === 'reply') return { to, cc: bcc };
  const skip = (address: string) => isOwn(address) || (currentFrom !== undefined && lower(address) === lower(currentFrom));
  const cc = [...(message.to ?? []).filter((entry) => lower(entry.address) !== lower(sender.address)).map(party), ...bcc].filter(
    (entry) => !skip(entry.address),
  );
  return { to, cc };
}

/** The folded inline composer's line: "From: … To: …" and the badge of what it leaves out. */
export function getInlineRecipientSummary(values: Pick<ComposerValues, 'from' | 'to' | 'cc' | 'bcc'>): { text: string; badge: string } {
  const shown = (entry: ComposerRecipient) => entry.name || entry.address;
  const to = values.to ?? [];
  const text = `From: ${values.from ? shown(values.from) : ''} To: ${to.slice(0, 3).map(shown).join(', ')}`;
  const more = Math.max(0, to.length - 3);
  const cc = values.cc?.length ?? 0;
  const bcc = values.bcc?.length ?? 0;
  if (!cc && !bcc && !more) return { text, badge: '' };
  const counts = [cc ? `${cc} Cc` : '', bcc ? `${bcc} Bcc` : ''].filter(Boolean).join(', ');
  const badge = `${more ? `+${more} more` : ''} ${counts ? `(${counts})` : ''}`;
  return { text, badge };
}
