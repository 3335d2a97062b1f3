// The reader's sanitiser against a public corpus of hostile markup and our own cases.
import { describe, expect, it } from 'vitest';
import corpus from '../../../testdata/xss/sanitizer-corpus.json';
import { HOSTILE_BODIES } from './hostileBodies';
import { divideQuotesHtml, sanitizedHtml } from './messageHtml';

const FORBIDDEN_ELEMENTS = 'script, iframe, object, embed, form, input, svg, math, frame, frameset, base, meta, link';
const ADDRESS_ATTRIBUTES = ['href', 'src', 'action', 'formaction', 'xlink:href', 'background', 'poster', 'srcset', 'ping', 'cite'];

/** What must never be left in a body the reader renders. */
function dangers(html: string): string[] {
  const found: string[] = [];
  const doc = new DOMParser().parseFromString(html, 'text/html');
  // Template contents are inert, but a later parse could bring them to life: look inside too.
  const roots: ParentNode[] = [doc];
  for (let index = 0; index < roots.length; index++) {
    for (const template of Array.from(roots[index].querySelectorAll('template'))) roots.push(template.content);
  }
  const all = roots.flatMap((root) => Array.from(root.querySelectorAll('*')));
  for (const element of all.filter((element) => element.matches(FORBIDDEN_ELEMENTS))) found.push(`<${element.localName}>`);
  for (const element of all) {
    for (const attribute of Array.from(element.attributes)) {
      if (/^on/i.test(attribute.name)) found.push(`${element.localName}[${attribute.name}]`);
      const value = attribute.value.replace(/[\s\u0000-\u001f]/g, '').toLowerCase();
      if (ADDRESS_ATTRIBUTES.includes(attribute.name) && /^(javascript|vbscript|data:text\/html)/.test(value)) {
        found.push(`${element.localName}[${attribute.name}=${value.slice(0, 30)}]`);
      }
    }
  }
  return found;
}

describe('hostile bodies', () => {
  const cases: [string, string][] = [
    ...corpus.map((entry, index): [string, string] => [`corpus ${index}: ${entry.title}`, entry.payload]),
    ...HOSTILE_BODIES.map(({ title, html }): [string, string] => [title, html]),
  ];

  it.each(cases)('%s leaves nothing that runs', (_title, payload) => {
    const clean = sanitizedHtml(payload);
    expect(dangers(clean)).toEqual([]);
    // The reader parses the clean text again; a second pass must not bring anything back.
    expect(dangers(divideQuotesHtml(clean).html)).toEqual([]);
    expect(sanitizedHtml(clean)).toBe(clean);
  });
});
