// Message bodies from strangers turned into what the reader shows, and the fragments replies and
// forwards start from. Everything here is text in, text out over the browser's HTML parser.
import { format } from 'date-fns';
import { enUS } from 'date-fns/locale';
import DOMPurify, { type Config } from 'dompurify';
import { DEFAULT_EMAIL_DOMAIN } from '../../core/config';
import { CID_SEPARATOR } from '../../core/constants';
import type { Attachment, Message, Participant } from '../../core/records';
import { descryptMessage } from '../../crypto/message';

export const QUOTE_CLASS = 'gmail_quote';
export const LIGHTBOX_GALLERY = 'gallery';

export function normalizeSubject(subject: string | null | undefined): string {
  if (subject === 'Re:' || subject === 'Re: ') return 'Re: No subject';
  if (subject === 'Fwd:' || subject === 'Fwd: ') return 'Fwd: No subject';
  return subject ? subject : 'No subject';
}

const SANITIZE_CONFIG: Config = {
  USE_PROFILES: { html: true },
  // Keeps leading elements such as <style> that a head-less parse would drop.
  FORCE_BODY: true,
  FORBID_TAGS: ['iframe', 'script', 'object', 'embed', 'form', 'input'],
  KEEP_CONTENT: false,
  // Every attribute outside the inert set must hold one of these addresses, so mailto: and
  // relative links lose their targets and presentational attributes are dropped.
  ALLOWED_URI_REGEXP: /^(?:(?:https?|data|cid|attachment):)/i,
};

export function sanitizedHtml(html: string): string {
  return DOMPurify.sanitize(html, { ...SANITIZE_CONFIG, RETURN_TRUSTED_TYPE: false }) as string;
}

export function joinedHtml(html: Message['html']): string {
  if (!html) return '';
  return typeof html === 'string' ? html : html.join('');
}

/** What secure mode holds: the password typed in this session and the stored encrypted phrase. */
export interface SecureSession {
  password: string | null;
  phrases: string | null;
}

/** The body, decrypted when it is end-to-end and secure mode is on, then sanitised. */
export async function getCurrentHtml(message: Message, session: SecureSession): Promise<string> {
  const html = joinedHtml(message.html);
  if (message.encrypted && session.password && session.phrases && message.secret) {
    // descryptMessage logs a failure and yields "".
    return sanitizedHtml(await descryptMessage(html, session.password, session.phrases, message.secret));
  }
  return sanitizedHtml(html);
}

const FIXED_STYLE_ATTRIBUTE = /style\s*=\s*["'][^"']*position\s*:\s*fixed[^"']*["']/gi;

/** Inline styles that pin content over the page become static; style sheets are left alone. */
export function removeFixedPosition(html: string): string {
  return html.replace(FIXED_STYLE_ATTRIBUTE, (attribute) => attribute.replace(/position\s*:\s*fixed/i, 'position: static'));
}

function parse(html: string): Document {
  return new DOMParser().parseFromString(html, 'text/html');
}

export function getCurrentHtmlFromDoc(doc: Document): string {
  const head = doc.head ? `<head>${doc.head.innerHTML}</head>` : '';
  return `<html>${head}<body>${doc.body?.innerHTML ?? ''}</body></html>`;
}

function isWebAddress(address: string): boolean {
  try {
    const url = new URL(address, document.baseURI);
    return ['http:', 'https:', 'ftp:'].includes(url.protocol) && url.hostname !== '';
  } catch {
    return false;
  }
}

/** Received bodies may show attached and web images only; inline data: and cid: images go. */
function keepsImage(image: HTMLImageElement): boolean {
  const source = image.getAttribute('src');
  if (!source) return true;
  return image.src.includes('attachment:') || isWebAddress(image.src);
}

export interface DividedHtml {
  html: string;
  blockquote: string | null;
}

/** Cuts the first quote (the parent of the first blockquote) out of the body so it can be folded. */
export function divideQuotesHtml(html: string, className = QUOTE_CLASS): DividedHtml {
  const doc = parse(removeFixedPosition(html));
  for (const image of Array.from(doc.querySelectorAll('img'))) {
    if (!keepsImage(image)) image.remove();
  }
  const quote = doc.querySelector('blockquote')?.parentElement;
  // A blockquote straight under the body has no wrapper to cut: the body stays whole.
  if (!quote || quote === doc.body || quote === doc.documentElement) {
    return { html: getCurrentHtmlFromDoc(doc), blockquote: null };
  }
  for (const image of Array.from(quote.querySelectorAll('img'))) {
    image.style.maxWidth = '80%';
    image.style.height = 'auto';
  }
  quote.setAttribute('class', className);
  const blockquote = quote.outerHTML;
  quote.remove();
  return { html: getCurrentHtmlFromDoc(doc), blockquote };
}

/** Images that name an attachment of the message ("attachment:<id>") get its content inline. */
export function addDataToImagesFromAttachments(html: string, attachments: readonly Attachment[] = []): string {
  const doc = parse(html);
  for (const image of Array.from(doc.querySelectorAll('img'))) {
    const id = (image.getAttribute('src') ?? '').replace('attachment:', '');
    const attachment = attachments.find((candidate) => candidate.id === id);
    if (!attachment) continue;
    image.setAttribute('src', `data:${attachment.contentType};base64,${attachment.content ?? ''}`);
    image.setAttribute('alt', `${attachment.filename}${CID_SEPARATOR}${crypto.randomUUID()}${DEFAULT_EMAIL_DOMAIN}`);
  }
  return getCurrentHtmlFromDoc(doc) || '';
}

/** Links of a message open in a new window, never in place of the client, and tell the target nothing. */
export function addTargetToLinks(html: string): string {
  const doc = parse(html);
  for (const link of Array.from(doc.querySelectorAll('a[href]'))) {
    if (link.hasAttribute('data-lightbox')) continue;
    link.setAttribute('target', '_blank');
    link.setAttribute('rel', 'noopener noreferrer');
  }
  return getCurrentHtmlFromDoc(doc);
}

/** Every image not already in a link opens in the lightbox gallery. */
export function addLightboxToHtmlImages(html: string): string {
  const doc = parse(html);
  for (const image of Array.from(doc.querySelectorAll('img'))) {
    if (image.closest('a')) continue;
    const link = doc.createElement('a');
    link.setAttribute('href', image.src);
    link.setAttribute('data-lightbox', LIGHTBOX_GALLERY);
    image.replaceWith(link);
    link.append(image);
  }
  return getCurrentHtmlFromDoc(doc);
}

export function escapeHtml(text: string): string {
  return text
    .replaceAll('&', '&amp;')
    .replaceAll('<', '&lt;')
    .replaceAll('>', '&gt;')
    .replaceAll('"', '&quot;')
    .replaceAll("'", '&#39;');
}

const formatted = (date: string, pattern: string) => format(new Date(date), pattern, { locale: enUS });

/** The quote block a reply starts from: who wrote when, and the message with its images inline. */
export function generateBlockquote(message: Message): string {
  const attachments = message.attachments ?? [];
  const { html: own, blockquote: quote } = divideQuotesHtml(joinedHtml(message.html));
  const address = escapeHtml(message.from.address);
  const text = [
    `<div class="${QUOTE_CLASS}">`,
    '  <div class="gmail_attr" dir="ltr">',
    `    On ${formatted(message.date, 'iii, LLL d, uuuu')} at ${formatted(message.date, 'p')}`,
    `    &lt;<a href="mailto:${address}">${address}</a>&gt;`,
    '    wrote:',
    '  </div>',
    `  <blockquote class="${QUOTE_CLASS}" style="margin:0px 0px 0px 0.8ex;border-left:1px solid rgb(204,204,204);padding-left:1ex">`,
    `    <div dir="ltr">${addDataToImagesFromAttachments(own, attachments)}${quote ? addDataToImagesFromAttachments(quote, attachments) : ''}</div>`,
    '  </blockquote>',
    '</div>',
  ].join('\n');
  const scratch = document.createElement('div');
  scratch.innerHTML = text;
  return scratch.firstElementChild?.outerHTML ?? '';
}

function recipientText({ name, address }: Participant): string {
  const shownName = name && name !== address ? name : '';
  return escapeHtml(`${shownName} ${address}`.trim());
}

/** The header block a forward starts from. */
export function generateForward(message: Message): string {
  const indent = '\n      ';
  const lines = [
    '--------Forwarded e-mail--------',
    '<br>',
    `От: <strong dir="auto">${escapeHtml(message.from.name ?? '')}</strong> <span dir="auto">${escapeHtml(message.from.address)}</span>`,
    '<br>',
    `Date: ${formatted(message.date, "EEE, MMM d, yyyy 'at' h:mm a")}`,
    '<br>',
    `Subject: ${escapeHtml(normalizeSubject(message.subject))}`,
    '<br>',
    `To: ${(message.to ?? []).map(recipientText).join(', ')}`,
    '<br>',
  ];
  return `<br/><br/><div dir="ltr">${indent}${lines.join(indent)}\n    </div>`;
}

/** A local file as a data: address. */
export function getBase64FromFile(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });
}
