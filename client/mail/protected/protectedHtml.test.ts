import { describe, expect, it } from 'vitest';
import { getHtmlContentFile, getHtmlEncryptedFile, type EncryptedFileBody } from './protectedHtml';

const parse = (html: string) => new DOMParser().parseFromString(html, 'text/html');
const HOSTILE = '<img src=x onerror="alert(1)">&amp;';

describe('getHtmlEncryptedFile', () => {
  const body: EncryptedFileBody = {
    from: { address: 'alice@velmor.test', name: 'Alice' },
    to: [{ address: 'bob@example.org' }, { address: 'carol@example.org' }],
    subject: 'Plans',
    html: '<p>The <b>plan</b></p>',
    attachments: [],
  };
  const madeAt = new Date(2026, 2, 5, 9, 4);

  it('is a standalone page without script showing the message', () => {
    const doc = parse(getHtmlEncryptedFile(body, madeAt));
    const meta = [...doc.querySelectorAll('.meta div')].map((row) => row.textContent);
    expect({
      lang: doc.documentElement.lang,
      title: doc.title,
      scripts: doc.querySelectorAll('script').length,
      styles: doc.querySelectorAll('head style').length,
      heading: doc.querySelector('h1')?.textContent,
      meta,
      recipients: [...doc.querySelectorAll('.meta div:nth-child(2) span')].map((span) => span.textContent),
      body: doc.querySelector('.body')?.innerHTML,
      links: [...doc.querySelectorAll('a')].map((link) => link.textContent?.trim()).filter(Boolean),
    }).toEqual({
      lang: 'en',
      title: 'Velmor Mail',
      scripts: 0,
      styles: 1,
      heading: 'Plans',
      meta: ['From: alice@velmor.test', 'To: bob@example.org, carol@example.org', 'Time: 05 March 2026, 09:04'],
      recipients: ['bob@example.org', 'carol@example.org'],
      body: '<p>The <b>plan</b></p>',
      links: ['Velmor Mail', 'Sign in', 'Create a free account', 'Terms of Use', 'Privacy Policy'],
    });
  });

  it.each([
    ['', 'No subject'],
    [undefined, 'No subject'],
    ['Re:', 'Re: No subject'],
    ['Fwd:', 'Fwd: No subject'],
    ['Re: Hello', 'Re: Hello'],
  ])('shows the subject %j as %j', (subject, heading) => {
    expect(parse(getHtmlEncryptedFile({ ...body, subject }, madeAt)).querySelector('h1')?.textContent).toBe(heading);
  });

  it('writes subject and addresses as text', () => {
    const hostile = { ...body, subject: HOSTILE, from: { address: HOSTILE }, to: [{ address: HOSTILE }] };
    const doc = parse(getHtmlEncryptedFile(hostile, madeAt));
    expect(doc.querySelectorAll('img')).toHaveLength(0);
    expect(doc.querySelector('h1')?.textContent).toBe(HOSTILE);
    expect(doc.querySelector('.meta div')?.textContent).toBe(`From: ${HOSTILE}`);
  });
});

describe('getHtmlContentFile', () => {
  const NOTICE =
    'You have received a message encrypted as a file. To read it, you need to download the file, unzip it, and enter the password provided by the sender.';
  const textOf = (html: string) => parse(html).body.textContent?.replace(/\s+/g, ' ') ?? '';

  it('names the sender as a mail link and explains what to do, in the preheader too', () => {
    const doc = parse(getHtmlContentFile('Alice', 'our cat'));
    const link = [...doc.querySelectorAll('a')].find((anchor) => anchor.textContent === 'Alice');
    expect(link?.getAttribute('href')).toBe('mailto:Alice');
    expect(textOf(doc.body.innerHTML).split(NOTICE)).toHaveLength(3);
    expect(textOf(doc.body.innerHTML)).toContain('Get an Velmor mail account and protect your privacy sending encrypted messages.');
  });

  it.each([
    ['a hint', 'the name of our cat', true],
    ['no hint', '', false],
  ])('with %s', (_case, hint, shown) => {
    const text = textOf(getHtmlContentFile('alice@velmor.test', hint));
    expect(text.includes('Password hint')).toBe(shown);
    if (shown) expect(text).toContain(hint);
  });

  it('writes sender and hint as text', () => {
    const doc = parse(getHtmlContentFile(HOSTILE, HOSTILE));
    expect(doc.querySelectorAll('img')).toHaveLength(0);
    expect(doc.body.textContent).toContain(HOSTILE);
  });
});
