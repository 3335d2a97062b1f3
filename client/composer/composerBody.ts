// The composer's values turned into the service's OutgoingMessage.
import type { OutgoingAttachment, OutgoingMessage, Participant } from '../core/records';
import { sanitizedHtml } from '../mail/html/messageHtml';
import type { ComposerRecipient, ComposerValues } from './composerValues';

/** A data URL becomes the Base64 after its first comma; anything but text becomes "". */
export function replaceAttachmentContentBase64(content: unknown): string {
  if (typeof content !== 'string') return '';
  const comma = content.indexOf(',');
  return comma === -1 ? content : content.slice(comma + 1);
}

/** Pictures held as data URLs become inline attachments referenced by "cid:". */
export function formatEditorToSend(html: string): { attachments: OutgoingAttachment[]; html: string } {
  const doc = new DOMParser().parseFromString(html, 'text/html');
  const attachments: OutgoingAttachment[] = [];
  for (const image of Array.from(doc.querySelectorAll('img'))) {
    const source = image.getAttribute('src') ?? '';
    if (!source.includes('data:image/')) continue;
    const type = /^data:([^;,]+)/.exec(source.slice(source.indexOf('data:')))?.[1] ?? 'image/png';
    const cid = crypto.randomUUID();
    const content = replaceAttachmentContentBase64(source);
    image.setAttribute('src', `cid:${cid}`);
    attachments.push({
      cid,
      filename: `image.${type.split('/')[1] ?? 'png'}`,
      content,
      contentDisposition: 'inline',
      contentType: type,
      size: Math.floor((content.length * 3) / 4),
    });
  }
  return { attachments, html: doc.body?.innerHTML ?? '' };
}

const withName = (list: readonly ComposerRecipient[] = []): Participant[] =>
  list.map(({ address, name }) => ({ address, name: name || address }));

export function getBodyFromComposerValues(values: ComposerValues): OutgoingMessage {
  const body = formatEditorToSend(values.html ?? '');
  const quote = formatEditorToSend(values.openedBlockquote ? '' : (values.blockquote ?? ''));
  const attachments: OutgoingAttachment[] = [
    ...body.attachments,
    ...quote.attachments,
    ...(values.attachments ?? []).map(({ id: _id, content, ...rest }) => ({ ...rest, content: replaceAttachmentContentBase64(content) })),
  ];
  const html = sanitizedHtml(values.openedBlockquote ? body.html : `${body.html} ${quote.html}`);
  const message = {
    from: values.from as Participant,
    html,
    attachments,
    subject: values.subject,
    ...(values.isDraft ? {} : { captcha: values.captcha ?? '' }),
    ...(values.reference ? { reference: values.reference } : {}),
    ...(values.isDraft && values.replaceDraftId ? { replaceDraftId: values.replaceDraftId } : {}),
    ...(values.isDraft ? { isDraft: true } : {}),
    ...(values.to?.length ? { to: withName(values.to) } : {}),
    cc: withName(values.cc),
    bcc: withName(values.bcc),
  };
  return message as OutgoingMessage;
}
