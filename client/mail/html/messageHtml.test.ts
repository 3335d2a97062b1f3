import { describe, expect, it } from 'vitest';
import type { Message } from '../../core/records';
import { CID_SEPARATOR } from '../../core/constants';
import {
  addDataToImagesFromAttachments,
  addLightboxToHtmlImages,
  addTargetToLinks,
  divideQuotesHtml,
  generateBlockquote,
  generateForward,
  getBase64FromFile,
  getCurrentHtml,
  normalizeSubject,
  removeFixedPosition,
  sanitizedHtml,
} from './messageHtml';

const bodyOf = (html: string) => new DOMParser().parseFromString(html, 'text/html').body;

function message(fields: Partial<Message>): Message {
  return {
    id: 1,
    mailbox: '1',
    thread: 't',
    from: { address: 'ann@velmor.test', name: 'Ann' },
    subject: 'Hello',
    date: '2024-03-05T14:05:00',
    idate: '2024-03-05T14:05:00',
    seen: true,
    flagged: false,
    ...fields,
  };
}

describe('normalizeSubject', () => {
  it.each([
    ['Re:', 'Re: No subject'],
    ['Re: ', 'Re: No subject'],
    ['Fwd:', 'Fwd: No subject'],
    ['Fwd: ', 'Fwd: No subject'],
    ['', 'No subject'],
    [undefined, 'No subject'],
    ['Re: Hello', 'Re: Hello'],
    ['Re:  ', 'Re:  '],
  ])('%j shows as %j', (subject, shown) => {
    expect(normalizeSubject(subject)).toBe(shown);
  });
});

describe('sanitizedHtml', () => {
  it.each([
    ['<p onclick="x()">hi</p>', '<p>hi</p>'],
    ['<script>alert(1)</script><p>a</p>', '<p>a</p>'],
    ['<form><b>inside</b></form><p>a</p>', '<p>a</p>'],
    ['<iframe src="https://x.test"></iframe>ok', 'ok'],
    ['<a href="mailto:bob@velmor.test">Bob</a>', '<a>Bob</a>'],
    ['<a href="/relative">r</a>', '<a>r</a>'],
    ['<a href="javascript:alert(1)">j</a>', '<a>j</a>'],
    ['<a href="https://velmor.test/x" title="t">w</a>', '<a href="https://velmor.test/x" title="t">w</a>'],
    ['<img src="attachment:a1" alt="pic">', '<img src="attachment:a1" alt="pic">'],
    ['<img src="cid:c1">', '<img src="cid:c1">'],
    ['<td width="100" bgcolor="#fff" class="c" style="color:red">x</td>', 'x'],
    ['<table><tbody><tr><td width="100" class="c" style="color:red">x</td></tr></tbody></table>', '<table><tbody><tr><td class="c" style="color:red">x</td></tr></tbody></table>'],
    ['<style>p{color:red}</style><p data-x="1" aria-label="l">a</p>', '<style>p{color:red}</style><p data-x="1" aria-label="l">a</p>'],
    ['<svg><circle r="1"></circle></svg>b', 'b'],
  ])('%s', (input, output) => {
    expect(sanitizedHtml(input)).toBe(output);
  });
});

describe('removeFixedPosition', () => {
  it.each([
    ['<div style="top:0; position : fixed; left:0">x</div>', '<div style="top:0; position: static; left:0">x</div>'],
    ["<div style='position:fixed'>x</div>", "<div style='position: static'>x</div>"],
    ['<style>.a{position:fixed}</style>', '<style>.a{position:fixed}</style>'],
    ['<div style="position:absolute">x</div>', '<div style="position:absolute">x</div>'],
  ])('%s', (input, output) => {
    expect(removeFixedPosition(input)).toBe(output);
  });
});

describe('divideQuotesHtml', () => {
  it('cuts the first quote wrapper out and renames its class', () => {
    const html =
      '<p>one</p><p>two</p><div class="gmail_quote_wrapper"><div>On Monday Bob wrote:</div><blockquote><img src="https://x.test/a.png">old</blockquote></div>';
    const { html: own, blockquote } = divideQuotesHtml(html, 'quote');
    expect(bodyOf(own).innerHTML).toBe('<p>one</p><p>two</p>');
    expect(blockquote).toBe(
      '<div class="quote"><div>On Monday Bob wrote:</div><blockquote><img src="https://x.test/a.png" style="max-width: 80%; height: auto;">old</blockquote></div>',
    );
  });

  it('keeps attached, web and empty-source images and drops inline data: and cid: ones', () => {
    const html =
      '<img src="attachment:a1"><img src="https://x.test/a.png"><img src="//cdn.test/b.png"><img><img src="cid:c1"><img src="data:image/png;base64,AA==">';
    const sources = Array.from(bodyOf(divideQuotesHtml(html).html).querySelectorAll('img')).map((img) => img.getAttribute('src'));
    expect(sources).toEqual(['attachment:a1', 'https://x.test/a.png', '//cdn.test/b.png', null]);
  });

  it('leaves a body without a quote, or with a quote straight under the body, whole', () => {
    expect(divideQuotesHtml('<p>a</p>')).toEqual({ html: '<html><head></head><body><p>a</p></body></html>', blockquote: null });
    const { html, blockquote } = divideQuotesHtml('<p>a</p><blockquote>b</blockquote>');
    expect(blockquote).toBeNull();
    expect(bodyOf(html).innerHTML).toBe('<p>a</p><blockquote>b</blockquote>');
  });

  it('neutralises fixed positioning first', () => {
    expect(divideQuotesHtml('<div style="position:fixed">x</div>').html).toContain('position: static');
  });
});

describe('addDataToImagesFromAttachments', () => {
  it('inlines images that name an attachment and leaves the others', () => {
    const attachments = [
      { id: 'a1', filename: 'cat.png', contentType: 'image/png', size: 3, disposition: 'inline' as const, content: 'AAAA' },
    ];
    const images = bodyOf(
      addDataToImagesFromAttachments('<img src="attachment:a1"><img src="attachment:zz"><img src="https://x.test/a.png">', attachments),
    ).querySelectorAll('img');
    expect(images[0].getAttribute('src')).toBe('data:image/png;base64,AAAA');
    const [name, rest] = images[0].getAttribute('alt')!.split(CID_SEPARATOR);
    expect(name).toBe('cat.png');
    expect(rest).toMatch(/^[0-9a-f-]{36}@velmor\.test$/);
    expect(images[1].getAttribute('src')).toBe('attachment:zz');
    expect(images[2].getAttribute('src')).toBe('https://x.test/a.png');
  });
});

describe('addLightboxToHtmlImages', () => {
  it('wraps bare images in gallery links and leaves linked ones alone', () => {
    const body = bodyOf(addLightboxToHtmlImages('<p><img src="https://x.test/a.png"></p><a href="https://x.test"><img src="https://x.test/b.png"></a>'));
    expect(body.innerHTML).toBe(
      '<p><a href="https://x.test/a.png" data-lightbox="gallery"><img src="https://x.test/a.png"></a></p><a href="https://x.test"><img src="https://x.test/b.png"></a>',
    );
  });
});

describe('getCurrentHtml', () => {
  it('joins a listed body and sanitises it; without secure mode an encrypted body is not decrypted', async () => {
    const plain = message({ html: ['<p>a', '</p><script>x</script>'] });
    expect(await getCurrentHtml(plain, { password: null, phrases: null })).toBe('<p>a</p>');
    const encrypted = message({ html: 'U2FsdGVk', encrypted: true, secret: 's' });
    expect(await getCurrentHtml(encrypted, { password: null, phrases: 'p' })).toBe('U2FsdGVk');
  });
});

describe('generateBlockquote', () => {
  it('quotes the sender, the date and the whole body with its images inline', () => {
    const quoted = message({
      from: { address: 'a<b>@velmor.test' },
      html: '<p>mine</p><div class="q"><blockquote>older</blockquote></div><img src="attachment:a1">',
      attachments: [{ id: 'a1', filename: 'x.png', contentType: 'image/png', size: 1, disposition: 'inline', content: 'QQ==' }],
    });
    const block = document.createElement('div');
    block.innerHTML = generateBlockquote(quoted);
    const root = block.firstElementChild!;
    expect(root.className).toBe('gmail_quote');
    expect(root.querySelector('.gmail_attr')!.textContent!.replace(/\s+/g, ' ').trim()).toBe(
      'On Tue, Mar 5, 2024 at 2:05 PM <a<b>@velmor.test> wrote:',
    );
    expect(root.querySelector('.gmail_attr a')!.getAttribute('href')).toBe('mailto:a<b>@velmor.test');
    const inner = root.querySelector('blockquote.gmail_quote > div[dir="ltr"]')!;
    expect(inner.querySelector('p')!.textContent).toBe('mine');
    expect(inner.querySelector('img')!.getAttribute('src')).toBe('data:image/png;base64,QQ==');
    expect(inner.querySelector('div.gmail_quote blockquote')!.textContent).toBe('older');
  });
});

describe('generateForward', () => {
  it('writes the forwarded header with escaped texts', () => {
    const forward = generateForward(
      message({
        from: { address: 'ann@velmor.test', name: '' },
        subject: 'Re:',
        to: [{ address: 'bob@velmor.test', name: 'Bob <B>' }, { address: 'cy@velmor.test', name: 'cy@velmor.test' }],
      }),
    );
    expect(forward.startsWith('<br/><br/><div dir="ltr">\n      --------Forwarded e-mail--------\n      <br>')).toBe(true);
    expect(forward).toContain('От: <strong dir="auto"></strong> <span dir="auto">ann@velmor.test</span>');
    expect(forward).toContain('Date: Tue, Mar 5, 2024 at 2:05 PM');
    expect(forward).toContain('Subject: Re: No subject');
    expect(forward).toContain('To: Bob &lt;B&gt; bob@velmor.test, cy@velmor.test');
    expect(forward.endsWith('<br>\n    </div>')).toBe(true);
  });
});

describe('getBase64FromFile', () => {
  it('reads a file as a data address', async () => {
    expect(await getBase64FromFile(new Blob(['hi'], { type: 'text/plain' }))).toBe('data:text/plain;base64,aGk=');
  });
});

describe('addTargetToLinks', () => {
  it('opens message links in a new window without a referrer, gallery links excepted', () => {
    const body = bodyOf(addTargetToLinks('<a href="https://x.test">x</a><a href="data:image/png;base64,AA" data-lightbox="gallery">i</a><a>n</a>'));
    expect(body.innerHTML).toBe(
      '<a href="https://x.test" target="_blank" rel="noopener noreferrer">x</a><a href="data:image/png;base64,AA" data-lightbox="gallery">i</a><a>n</a>',
    );
  });
});
