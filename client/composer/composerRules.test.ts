import { describe, expect, it } from 'vitest';
import { checkUpload, isSupportedFile } from './attachmentRules';
import { formatEditorToSend, getBodyFromComposerValues, replaceAttachmentContentBase64 } from './composerBody';
import { ComposerSchema } from './composerSchema';
import { COMPOSER_ERRORS, type ComposerValues } from './composerValues';
import { COMPOSER_DEFAULT_HTML, SENT_FROM_VELMOR, isUntouchedBody, showsPlaceholder } from './editorSettings';
import { emojiList, filterEmoji } from './emojiList';
import { fontSizeLabel } from './editorConfig';
import { getRecipientOptions, mergePastedRecipients, visibleChips } from './recipientOptions';
import { chooseSendPath, invalidFormToasts } from './useSubmit';

const MiB25 = 26214400;
const file = (name: string, size = 1) => ({ name, size });

describe('upload rules', () => {
  it.each([
    ['report.PDF', true],
    ['archive.tar.gz', false],
    ['noextension', false],
    ['photo.webp', true],
  ])('%s supported: %s', (name, expected) => expect(isSupportedFile(name)).toBe(expected));

  const { TYPE, SIZE, LIMIT } = COMPOSER_ERRORS.ATTACHMENTS;
  it.each([
    { name: 'one refused type, one kept', files: [file('a.exe'), file('b.txt')], current: [], accepted: ['b.txt'], errors: [TYPE] },
    { name: 'exactly the size limit', files: [file('a.zip', MiB25)], current: [], accepted: ['a.zip'], errors: [] },
    { name: 'one byte over, counting the current list', files: [file('a.zip', MiB25 - 10)], current: [{ size: 11 }], accepted: [], errors: [SIZE] },
    { name: 'ten files', files: Array.from({ length: 10 }, (_, i) => file(`${i}.txt`)), current: [], accepted: 10, errors: [] },
    { name: 'an eleventh in a later batch', files: [file('k.txt')], current: Array.from({ length: 10 }, () => ({ size: 1 })), accepted: [], errors: [LIMIT] },
    { name: 'type and size together', files: [file('a.exe'), file('b.zip', MiB25 + 1)], current: [], accepted: [], errors: [TYPE, SIZE] },
  ])('$name', ({ files, current, accepted, errors }) => {
    const result = checkUpload(files, current);
    if (typeof accepted === 'number') expect(result.accepted).toHaveLength(accepted);
    else expect(result.accepted.map((entry) => entry.name)).toEqual(accepted);
    expect(result.errors).toEqual(errors);
  });
});

describe('body sent', () => {
  it('turns data images into inline attachments with distinct cids', () => {
    const { html, attachments } = formatEditorToSend('<p>x<img src="data:image/png;base64,QUJD"><img src="data:image/png;base64,REVG"><img src="https://a/b.png"></p>');
    expect(attachments.map((entry) => [entry.filename, entry.content, entry.contentDisposition])).toEqual([
      ['image.png', 'QUJD', 'inline'],
      ['image.png', 'REVG', 'inline'],
    ]);
    expect(attachments[0].cid).not.toBe(attachments[1].cid);
    expect(html).toContain(`src="cid:${attachments[0].cid}"`);
    expect(html).toContain('src="https://a/b.png"');
  });

  it.each([
    ['data:text/plain;base64,QQ==', 'QQ=='],
    ['QQ==', 'QQ=='],
    [42, ''],
  ])('content %s → %s', (input, expected) => expect(replaceAttachmentContentBase64(input)).toBe(expected));

  const values: ComposerValues = {
    from: { address: 'me@velmor.test', name: 'Me' },
    to: [{ address: 'a@x.org', name: '' }],
    cc: [],
    bcc: [{ address: 'b@x.org', name: 'B' }],
    subject: 'S',
    html: '<div>body</div>',
    blockquote: '<div class="gmail_quote"><blockquote>old</blockquote></div>',
    attachments: [{ id: 'x', filename: 'a.txt', size: 1, content: 'data:text/plain;base64,QQ==', contentDisposition: 'attachment', contentType: 'text/plain' }],
    replaceDraftId: 5,
    captcha: 'c',
  };

  it('joins body and quote, names recipients, drops attachment ids', () => {
    const body = getBodyFromComposerValues(values);
    expect(Object.keys(body)).toEqual(['from', 'html', 'attachments', 'subject', 'captcha', 'to', 'cc', 'bcc']);
    expect(body.to).toEqual([{ address: 'a@x.org', name: 'a@x.org' }]);
    expect(body.html).toContain('body');
    expect(body.html).toContain('old');
    expect(body.attachments).toEqual([{ filename: 'a.txt', size: 1, content: 'QQ==', contentDisposition: 'attachment', contentType: 'text/plain' }]);
  });

  it('a draft carries replaceDraftId and no captcha; an unfolded quote is sent once', () => {
    const draft = getBodyFromComposerValues({ ...values, isDraft: true, to: [] });
    expect(draft).toMatchObject({ replaceDraftId: 5, isDraft: true });
    expect('captcha' in draft || 'to' in draft).toBe(false);
    const unfolded = getBodyFromComposerValues({ ...values, openedBlockquote: true, html: `<div>body</div>${values.blockquote}` });
    expect(unfolded.html.match(/old/g)).toHaveLength(1);
  });
});

describe('form validation', () => {
  const base = { from: { address: 'me@velmor.test' }, to: [{ address: 'a@x.org', name: 'a' }] };
  const errorsOf = async (values: object) => {
    try {
      await ComposerSchema.validate(values, { abortEarly: false });
      return [];
    } catch (error) {
      return (error as { inner: { path: string; message: string; type: string }[] }).inner.map(({ path, message, type }) => [path, type, message]);
    }
  };
  it.each([
    { name: 'valid', values: base, errors: [] },
    { name: 'empty To', values: { ...base, to: [] }, errors: [['to', 'empty', COMPOSER_ERRORS.ENCRYPTED.TO]] },
    { name: 'empty To with password protection', values: { ...base, to: [], encryption: 'password' }, errors: [] },
    { name: 'malformed address', values: { ...base, to: [{ address: 'word', name: 'word' }] }, errors: [['to[0].address', 'email', 'word']] },
    { name: 'outside address under a2a', values: { ...base, encryption: 'a2a' }, errors: [['to[0].address', 'email', 'a@x.org']] },
    { name: 'service address under a2a', values: { ...base, encryption: 'a2a', to: [{ address: 'b@velmor.test' }] }, errors: [] },
    {
      name: '51 Cc',
      values: { ...base, cc: Array.from({ length: 51 }, (_, i) => ({ address: `c${i}@x.org` })) },
      errors: [['cc', 'max', 'Recipient limit 50 addresses exceeded']],
    },
    {
      name: 'attachment without content',
      values: { ...base, attachments: [{ filename: 'a', size: 1, content: '', contentDisposition: 'attachment', contentType: 't', id: 'i' }] },
      errors: [['attachments[0].content', 'required', 'attachments[0].content is a required field']],
    },
  ])('$name', async ({ values, errors }) => expect(await errorsOf(values)).toEqual(errors));

  it.each([
    { errors: { to: { message: 'Add recipient to send', type: 'empty' } }, encryption: null, toasts: ['Add recipient to send'] },
    { errors: { to: { 0: { address: { message: 'w' } } } }, encryption: null, toasts: [COMPOSER_ERRORS.ENCRYPTED.EMAILS] },
    { errors: { cc: { 0: { address: { message: 'w' } } } }, encryption: 'a2a' as const, toasts: [COMPOSER_ERRORS.ENCRYPTED.PASSWORD] },
    { errors: { subject: { message: 'x' } }, encryption: null, toasts: [] },
  ])('toasts for $errors', ({ errors, encryption, toasts }) => expect(invalidFormToasts(errors as never, encryption)).toEqual(toasts));
});

describe('send path', () => {
  it.each([
    [{ isEncryptedContent: true, encryption: 'a2a' as const }, 'encryptedContentReply'],
    [{ encryption: 'a2a' as const }, 'a2a'],
    [{ encryption: 'file' as const }, 'file'],
    [{ encryption: 'password' as const }, 'password'],
    [{ encryption: null }, 'plain'],
    [{}, 'plain'],
  ])('%o goes %s', (values, path) => expect(chooseSendPath(values)).toBe(path));
});

describe('recipient field', () => {
  const sender = { address: 'me@velmor.test', name: 'Jane Roe' };
  const suggestions = [
    { address: 'ann@x.org', name: 'Ann' },
    { address: 'ann@x.org', name: 'Ann again' },
    { address: 'me@velmor.test', name: 'Me' },
    { address: 'jan@x.org' },
  ];
  it.each([
    { typed: 'Ann@X.org', mobile: false, options: [{ label: 'Ann@X.org', value: 'ann@x.org' }] },
    { typed: 'xo', mobile: false, options: [{ label: 'Ann', value: 'ann@x.org' }, { label: 'jan@x.org', value: 'jan@x.org' }] },
    { typed: 'ja', mobile: false, options: [{ label: 'Ann', value: 'ann@x.org' }, { label: 'jan@x.org', value: 'jan@x.org' }, { label: 'Email to self', value: 'me@velmor.test', isMe: true }] },
    { typed: '', mobile: false, options: [{ label: 'Ann', value: 'ann@x.org' }, { label: 'jan@x.org', value: 'jan@x.org' }] },
    { typed: '', mobile: true, options: [{ label: 'Ann', value: 'ann@x.org' }, { label: 'jan@x.org', value: 'jan@x.org' }, { label: 'Email to self', value: 'me@velmor.test', isMe: true }] },
  ])('options for "$typed" (mobile $mobile)', ({ typed, mobile, options }) => {
    expect(getRecipientOptions(typed, suggestions, sender, mobile)).toEqual(options);
  });

  it('paste adds each new non-blank line once', () => {
    const current = [{ label: 'a@x.org', value: 'a@x.org' }];
    expect(mergePastedRecipients(current, 'b@x.org\r\n  \n a@x.org ').map((entry) => entry.value)).toEqual(['a@x.org', 'b@x.org']);
  });

  it.each([
    [5, false, 2, 3],
    [5, true, 5, 0],
    [2, false, 2, 0],
  ])('%i chips, focused %s: %i shown, +%i', (count, focused, shown, hidden) => {
    const result = visibleChips(Array.from({ length: count }, (_, i) => i), focused);
    expect([result.shown.length, result.hidden]).toEqual([shown, hidden]);
  });
});

describe('editor pieces', () => {
  it('the default body is untouched and shows the placeholder; typing on the first line hides it', () => {
    const root = document.createElement('div');
    root.innerHTML = COMPOSER_DEFAULT_HTML;
    expect(isUntouchedBody(root.textContent ?? '')).toBe(true);
    expect(SENT_FROM_VELMOR).toBe('Sent from 🔒 \nVelmor Mail');
    expect(showsPlaceholder(root)).toBe(true);
    root.firstElementChild!.textContent = 'x';
    expect(showsPlaceholder(root)).toBe(false);
    expect(isUntouchedBody(root.textContent ?? '')).toBe(false);
  });

  it.each([
    ['kiss', [['Emoji & People', 4]]],
    ['zzz', [['Emoji & People', 1]]],
    ['hmm', [['Favorites', 1], ['Emoji & People', 1]]],
    ['  ', [['Favorites', 9], ['Emoji & People', 35], ['Other objects', 15]]],
  ])('emoji search "%s"', (query, expected) => {
    expect(filterEmoji(emojiList, query).map((category) => [category.title, category.emojis.length])).toEqual(expected);
  });

  it.each([
    ['12px', 'Small'],
    ['20px', 'Large'],
    ['16px', 'Normal'],
    ['', 'Normal'],
  ])('font size %s shows %s', (size, label) => expect(fontSizeLabel(size)).toBe(label));
});
