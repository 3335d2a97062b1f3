// The two HTML texts of a message sent as a password-protected file: the page stored as
// "email.html" inside the archive, and the notice the recipient reads as the message body.
import { format } from 'date-fns';
import { APP_PUBLIC_URL, LANDING_URL } from '../../core/config';
import { APP_ROUTES } from '../../core/constants';
import type { ZipBody } from '../../crypto/encryptedZip';
import { escapeHtml, normalizeSubject } from '../html/messageHtml';

interface Party {
  address: string;
  name?: string | null;
}

/** What the archive's page shows of the outgoing message; `html` is already sanitised. */
export interface EncryptedFileBody extends ZipBody {
  from: Party;
  to?: readonly Party[] | null;
  subject?: string | null;
}

// Both texts are read outside the client (offline, or in another mail program): every link is absolute.
const absolute = (address: string) => (address.startsWith('/') ? `${APP_PUBLIC_URL}${address}` : address);
const LINKS = {
  landing: absolute(LANDING_URL),
  signIn: `${APP_PUBLIC_URL}/app${APP_ROUTES.AUTH.SIGN_IN}`,
  signUp: `${APP_PUBLIC_URL}/app${APP_ROUTES.AUTH.SIGN_UP}`,
  terms: `${absolute(LANDING_URL)}/terms-of-service`,
  privacy: `${absolute(LANDING_URL)}/privacy-policy`,
};

const LOGO_SVG =
  '<svg width="32" height="32" viewBox="0 0 32 32" aria-hidden="true"><rect width="32" height="32" rx="8" fill="#2a3fd1"/>' +
  '<path d="M7 10l9 7 9-7M7 10v12h18V10" fill="none" stroke="#fff" stroke-width="2.2" stroke-linejoin="round"/></svg>';

const FILE_PAGE_STYLE = `
* { box-sizing: border-box; }
body { margin: 0; font-family: Arial, Helvetica, sans-serif; color: #1d1f23; background: #f4f5f8; }
a { color: #2a3fd1; }
.header { display: flex; align-items: center; justify-content: space-between; padding: 16px 32px; background: #fff; border-bottom: 1px solid #e4e6eb; }
.brand { display: flex; align-items: center; gap: 8px; font-weight: bold; color: #1d1f23; text-decoration: none; }
.actions { display: flex; gap: 12px; }
.button { display: inline-block; padding: 8px 16px; border-radius: 8px; border: 1px solid #2a3fd1; text-decoration: none; font-weight: bold; }
.button-primary { background: #2a3fd1; color: #fff; }
.layout { display: flex; gap: 32px; max-width: 1100px; margin: 32px auto; padding: 0 32px; }
.promo { flex: 0 0 240px; display: flex; flex-direction: column; align-items: center; gap: 12px; padding: 32px 16px; background: #fff; border-radius: 16px; text-align: center; }
.promo svg { width: 96px; height: 96px; }
.message { flex: 1; min-width: 0; background: #fff; border-radius: 16px; padding: 32px; }
.message h1 { margin: 0 0 16px; font-size: 26px; overflow-wrap: anywhere; }
.meta { margin: 0 0 24px; color: #5b6270; font-size: 14px; }
.meta div { margin: 4px 0; }
.meta span { overflow-wrap: anywhere; }
.body { overflow-x: auto; }
.footer { text-align: center; padding: 24px; font-size: 13px; color: #5b6270; }
@media (max-width: 768px) {
  .header { padding: 12px 16px; }
  .layout { flex-direction: column; margin: 16px auto; padding: 0 16px; }
  .promo, .sign-up { display: none; }
  .message { padding: 20px; }
}
`;

/** "email.html": a standalone page (no script) with the subject, sender, To, time and body. */
export function getHtmlEncryptedFile(body: EncryptedFileBody, madeAt: Date = new Date()): string {
  const recipients = (body.to ?? []).map((party) => `<span>${escapeHtml(party.address)}</span>`).join(', ');
  return `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Velmor Mail</title>
<style>${FILE_PAGE_STYLE}</style>
</head>
<body>
<header class="header">
  <a class="brand" href="${LINKS.landing}">${LOGO_SVG}<span>Velmor Mail</span></a>
  <nav class="actions">
    <a class="button" href="${LINKS.signIn}">Sign in</a>
    <a class="button button-primary sign-up" href="${LINKS.signUp}">Create a free account</a>
  </nav>
</header>
<main class="layout">
  <aside class="promo">${LOGO_SVG}<strong>Velmor Mail</strong></aside>
  <article class="message">
    <h1>${escapeHtml(normalizeSubject(body.subject))}</h1>
    <div class="meta">
      <div>From: <span>${escapeHtml(body.from.address)}</span></div>
      <div>To: ${recipients}</div>
      <div>Time: <span>${format(madeAt, 'dd MMMM yyyy, HH:mm')}</span></div>
    </div>
    <div class="body">${body.html ?? ''}</div>
  </article>
</main>
<footer class="footer">
  <a href="${LINKS.terms}">Terms of Use</a> • <a href="${LINKS.privacy}">Privacy Policy</a>
</footer>
</body>
</html>
`;
}

const NOTICE_TEXT =
  'You have received a message encrypted as a file. To read it, you need to download the file, unzip it, and enter the password provided by the sender.';

const noticeBlock = (label: string, content: string) => `
      <tr><td style="padding:16px 32px 0;">
        <div style="font-size:13px;color:#5b6270;">${label}</div>
        <div style="font-size:16px;color:#1d1f23;padding-top:4px;word-break:break-word;">${content}</div>
      </td></tr>`;

/** The body of a message sent as file: what to do, who sent it, and the hint when there is one. */
export function getHtmlContentFile(sender: string, hint: string): string {
  const shownSender = escapeHtml(sender);
  return `<style>@media (max-width: 600px) { .velmor-wide-break { display: none; } }</style>
<div style="display:none;max-height:0;max-width:0;overflow:hidden;opacity:0;font-size:1px;line-height:1px;">${NOTICE_TEXT}</div>
<table role="presentation" width="100%" cellpadding="0" cellspacing="0" style="background:#f4f5f8;font-family:Arial,Helvetica,sans-serif;">
  <tr><td style="padding:24px 8px;">
    <table role="presentation" width="600" cellpadding="0" cellspacing="0" style="max-width:600px;width:100%;margin:0 auto;background:#ffffff;border-radius:16px;">
      <tr><td style="padding:32px 32px 0;font-size:16px;line-height:24px;color:#1d1f23;">${NOTICE_TEXT}</td></tr>${noticeBlock(
        'Sender',
        `<a href="mailto:${shownSender}" style="color:#2a3fd1;">${shownSender}</a>`,
      )}${hint ? noticeBlock('Password hint', escapeHtml(hint)) : ''}
      <tr><td style="padding:32px;font-size:14px;line-height:22px;color:#5b6270;">
        🔒 Get an <a href="${LINKS.landing}" style="color:#2a3fd1;">Velmor mail account</a> and protect your<br class="velmor-wide-break"> privacy sending encrypted messages.
      </td></tr>
    </table>
  </td></tr>
</table>`;
}
