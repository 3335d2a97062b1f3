// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { saveSeedPhraseFile, SIGN_UP_PHRASES_FILENAME } from './seedPhraseFile.ts';

describe('seed-phrase file', () => {
  it('offers a plain-text download holding exactly the phrase', () => {
    const phrase = 'legal winner thank year wave sausage worth useful legal winner thank yellow';
    const clicked: HTMLAnchorElement[] = [];
    const onClick = (event: MouseEvent) => {
      clicked.push(event.target as HTMLAnchorElement);
      event.preventDefault();
    };
    document.addEventListener('click', onClick);
    saveSeedPhraseFile(phrase);
    document.removeEventListener('click', onClick);

    expect(clicked).toHaveLength(1);
    const [link] = clicked;
    expect(SIGN_UP_PHRASES_FILENAME).toBe("DON'T SHARE THIS FILE AND KEEP IT PRIVATE.txt");
    expect(link.download).toBe(SIGN_UP_PHRASES_FILENAME);
    const [header, content] = link.href.split(',');
    expect(header).toBe('data:text/plain;charset=utf-8');
    expect(decodeURIComponent(content)).toBe(phrase);
    expect(document.body.contains(link)).toBe(false);
  });
});
