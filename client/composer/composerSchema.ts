// Validation of a composer's form; recipient rules depend on the chosen protection.
import * as yup from 'yup';
import { isExistVelmorHost } from '../core/text';
import { COMPOSER_ERRORS, RECIPIENT_LIMIT, RECIPIENT_LIMIT_MESSAGE } from './composerValues';
import { isEmail } from './recipientOptions';

type Protection = 'a2a' | 'file' | 'password' | null | undefined;

function protectionOf(context: yup.TestContext): Protection {
  // from[0] is the recipient, from[1] the whole form.
  const form = (context as unknown as { from?: { value: { encryption?: Protection } }[] }).from?.[1]?.value;
  return form?.encryption;
}

export const isValidRecipientAddress = (address: string, protection: Protection) =>
  protection === 'a2a' ? isExistVelmorHost(address) : isEmail(address);

const recipient = yup.object({
  address: yup
    .string()
    .required()
    .test('email', ({ value }) => String(value), function (value) {
      return isValidRecipientAddress(value ?? '', protectionOf(this));
    }),
  name: yup.string().nullable(),
});

const recipients = yup.array(recipient).max(RECIPIENT_LIMIT, RECIPIENT_LIMIT_MESSAGE);

const attachment = yup.object({
  filename: yup.string().required(),
  size: yup.number().required(),
  content: yup.string().required(),
  contentDisposition: yup.string().oneOf(['inline', 'attachment']).required(),
  contentType: yup.string().required(),
  id: yup.string().required(),
});

const flags = ['isDraft', 'isLoading', 'isMobileInline', 'isEncryptedContent', 'focus', 'toast', 'isShowCc', 'isShowBcc', 'isShakingAttachments', 'openedBlockquote', 'onlyA2a'];
const texts = ['key', 'id', 'captcha', 'subject', 'text', 'html', 'blockquote', 'mailbox'];

export const ComposerSchema = yup.object({
  ...Object.fromEntries(flags.map((name) => [name, yup.boolean()])),
  ...Object.fromEntries(texts.map((name) => [name, yup.string()])),
  loadingBadge: yup.string().nullable(),
  replaceDraftId: yup.number(),
  encryption: yup.string().oneOf(['a2a', 'file', 'password']).nullable().default(null),
  from: yup.object({ address: yup.string().required(), name: yup.string().nullable(), secret: yup.string().nullable() }).required(),
  to: recipients.test('empty', COMPOSER_ERRORS.ENCRYPTED.TO, function (value) {
    const protection = (this.parent as { encryption?: Protection }).encryption;
    return protection === 'file' || protection === 'password' || (value?.length ?? 0) > 0;
  }),
  cc: recipients,
  bcc: recipients,
  reference: yup
    .object({ mailbox: yup.string(), id: yup.number(), action: yup.string().oneOf(['reply', 'replyAll', 'forward']) })
    .default(undefined),
  encryptionValues: yup
    .object({ password: yup.string(), hint: yup.string(), expiration: yup.string(), isShowCancelError: yup.boolean() })
    .default(undefined),
  attachments: yup.array(attachment).default([]),
});
