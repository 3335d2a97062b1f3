// The password-protected variant: the whole message as JSON encrypted under the password.
import { TZDate } from '@date-fns/tz';
import { formatISO } from 'date-fns';
import { encryptAES256P } from '../../crypto/passwordMessage';
import type { OutgoingMessage, PasswordMessageBody } from '../../core/records';
import type { ComposerValues } from '../composerValues';

export interface PasswordSendValues {
  password: string;
  hint: string;
  /** ISO 8601 with seconds and offset. */
  expiration: string;
}

/** The moment of sending as ISO 8601, written in the account's time zone (the device's without one). */
export function passwordMessageDate(now: Date, timeZone?: string | null): string {
  return formatISO(timeZone ? new TZDate(now, timeZone) : now);
}

export type PasswordMessageContent = Omit<PasswordMessageBody, 'text'>;

/** The content in its fixed key order; absent values leave their key out. */
export function buildPasswordMessageContent(
  values: Pick<ComposerValues, 'captcha' | 'reference'>,
  body: OutgoingMessage,
  { expiration, hint }: Omit<PasswordSendValues, 'password'>,
  date: string,
): PasswordMessageContent {
  return {
    captcha: values.captcha ?? '',
    ...(values.reference ? { reference: values.reference } : {}),
    from: body.from,
    ...(body.to ? { to: body.to } : {}),
    cc: body.cc,
    bcc: body.bcc,
    expiredAt: expiration,
    hint: hint ?? '',
    html: [body.html ?? ''],
    date,
    ...(body.subject === undefined ? {} : { subject: body.subject }),
    attachments: [],
  } as PasswordMessageContent;
}

/** What the service receives: the content's keys plus the content encrypted under the password. */
export async function buildPasswordMessageBody(content: PasswordMessageContent, password: string): Promise<PasswordMessageBody> {
  return { ...content, text: await encryptAES256P(JSON.stringify(content), password) };
}
