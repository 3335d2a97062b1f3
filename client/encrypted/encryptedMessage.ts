// The decrypted content as the reader shows it, and the reply the page writes from it.
import { getDefaultValuesForOpenComposer } from '../composer/replyValues';
import type { ComposerValues } from '../composer/composerValues';
import type { Message, Participant } from '../core/records';
import type { ContentLink } from '../crypto/passwordMessage';
import type { PasswordContent } from '../mail/protected/unlockPasswordMessage';

export const ENCRYPTED_CONTENT_STEPS = { UNLOCK: 'UNLOCK', MESSAGE: 'MESSAGE', SENT: 'SENT' } as const;
export type EncryptedContentStep = (typeof ENCRYPTED_CONTENT_STEPS)[keyof typeof ENCRYPTED_CONTENT_STEPS];

const sameAddress = (a: string, b: string) => a.toLowerCase() === b.toLowerCase();

/** The content as a message record for the reader's parts; Bcc is never shown to a recipient. */
export function shownMessage(content: PasswordContent, link: ContentLink): Message {
  const date = content.date ?? new Date().toISOString();
  return {
    id: 0,
    mailbox: '',
    thread: '',
    from: content.from ?? { address: link.from, name: '' },
    to: content.to ?? [{ address: link.to, name: '' }],
    cc: content.cc ?? [],
    bcc: [],
    subject: content.subject ?? '',
    date,
    idate: date,
    seen: true,
    flagged: false,
    html: content.html,
    attachments: [],
    isEncryptedContent: true,
    encryptedKey: link.key,
  };
}

/** The link's parties, named as the message names them. */
function linkParty(address: string, known: readonly Participant[]): { address: string; name: string } {
  const found = known.find((entry) => sameAddress(entry.address, address));
  return { address, name: found?.name || address };
}

/** The reply: from the link's recipient to the link's sender only, quoting the message. */
export function replyValues(message: Message, link: ContentLink): ComposerValues {
  const parties = [message.from, ...(message.to ?? []), ...(message.cc ?? [])];
  return {
    ...getDefaultValuesForOpenComposer('reply', message, null, []),
    from: linkParty(link.to, parties),
    to: [linkParty(link.from, parties)],
    cc: [],
    bcc: [],
    key: link.key,
    isEncryptedContent: true,
  };
}
