// The "as file" variant: the message packed into a password-protected archive, sent with a notice body.
import { createAndGetEncryptedZipBase64, ENCRYPTED_ZIP_FILENAME } from '../../crypto/encryptedZip';
import { getHtmlContentFile, getHtmlEncryptedFile } from '../../mail/protected/protectedHtml';
import type { OutgoingAttachment, OutgoingMessage } from '../../core/records';

export interface FileSendValues {
  password: string;
  hint: string;
}

export async function buildFileMessage(body: OutgoingMessage, { password, hint }: FileSendValues): Promise<OutgoingMessage> {
  const archive = await createAndGetEncryptedZipBase64(body, password, (message) => getHtmlEncryptedFile(message));
  // The archive's entry carries no type or size of its own.
  const attachment = { filename: ENCRYPTED_ZIP_FILENAME, content: archive, contentDisposition: 'attachment' } as OutgoingAttachment;
  return {
    ...body,
    html: getHtmlContentFile(body.from.name || body.from.address, hint ?? ''),
    encryptionType: 'file',
    attachments: [attachment],
  };
}
