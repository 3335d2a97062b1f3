// Opening a password-protected message, inside the client and on the encrypted-content page.
import type { EncryptedContentAnswer, Participant } from '../../core/records';
import { decryptAES256P } from '../../crypto/passwordMessage';

export type UnlockResult = { status: 'opened'; html: string } | { status: 'expired' } | { status: 'wrong-password' };

/** The decrypted content object, with its body joined into one text. */
export interface PasswordContent {
  from?: Participant;
  to?: Participant[];
  cc?: Participant[];
  bcc?: Participant[];
  subject?: string;
  date?: string;
  html: string;
}

function joinedBody(html: unknown): string | null {
  if (typeof html === 'string') return html;
  if (Array.isArray(html) && html.every((part) => typeof part === 'string')) return html.join('');
  return null;
}

/**
 * The content object that `content` holds under `password`; null when the password does not fit
 * (a decryption error, an empty text, or a text that is not the content object).
 */
export async function decryptPasswordContent(content: string, password: string): Promise<PasswordContent | null> {
  try {
    const text = await decryptAES256P(content, password);
    if (!text) return null;
    const parsed: unknown = JSON.parse(text);
    if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) return null;
    const html = joinedBody((parsed as { html?: unknown }).html);
    return html === null ? null : { ...(parsed as Omit<PasswordContent, 'html'>), html };
  } catch {
    return null;
  }
}

/** The content's body, once the password decrypts it and the text reads as the content object. */
export async function openPasswordContent(
  fetchContent: () => Promise<EncryptedContentAnswer | undefined>,
  password: string,
): Promise<UnlockResult> {
  // An error answer means the content is gone or expired.
  const answer = await fetchContent().catch(() => undefined);
  if (!answer) return { status: 'expired' };
  const content = await decryptPasswordContent(answer.content, password);
  return content ? { status: 'opened', html: content.html } : { status: 'wrong-password' };
}

/** The expiry instant lies before `now`; an unreadable instant has not passed. */
export function hasPassed(expiredAt: string | null | undefined, now = Date.now()): boolean {
  if (!expiredAt) return false;
  const instant = Date.parse(expiredAt);
  return Number.isFinite(instant) && instant < now;
}

/** The expiry has passed; only anticipated when the account has a time zone, as the service enforces it anyway. */
export function isExpired(expiredAt: string | null | undefined, timezone: string | null | undefined, now = Date.now()): boolean {
  return Boolean(timezone) && hasPassed(expiredAt, now);
}
