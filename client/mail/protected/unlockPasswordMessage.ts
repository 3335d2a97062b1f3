// Opening a password-protected message inside the client.
import type { EncryptedContentAnswer } from '../../core/records';
import { decryptAES256P } from '../../crypto/passwordMessage';

export type UnlockResult = { status: 'opened'; html: string } | { status: 'expired' } | { status: 'wrong-password' };

/** The content's `html`, once the password decrypts it and the text reads as the content object. */
export async function openPasswordContent(
  fetchContent: () => Promise<EncryptedContentAnswer | undefined>,
  password: string,
): Promise<UnlockResult> {
  // An error answer means the content is gone or expired.
  const answer = await fetchContent().catch(() => undefined);
  if (!answer) return { status: 'expired' };
  try {
    const content = JSON.parse(await decryptAES256P(answer.content, password)) as { html?: unknown };
    if (typeof content.html !== 'string') return { status: 'wrong-password' };
    return { status: 'opened', html: content.html };
  } catch {
    return { status: 'wrong-password' };
  }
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
