import { describe, expect, it } from 'vitest';
import { replyValues, shownMessage } from './encryptedMessage';

const link = { key: 'content-key', from: 'alice@velmor.test', to: 'bob@example.org' };
const content = {
  from: { address: 'alice@velmor.test', name: 'Alice' },
  to: [
    { address: 'bob@example.org', name: 'Bob' },
    { address: 'carol@example.org', name: 'carol@example.org' },
  ],
  cc: [{ address: 'dave@example.org', name: 'Dave' }],
  bcc: [{ address: 'secret@example.org', name: 'Secret' }],
  subject: 'Plans',
  date: '2026-01-10T10:00:00+01:00',
  html: '<p>The plan</p>',
};

describe('the page shows the content', () => {
  it('without Bcc, as an encrypted-content message with the link key', () => {
    expect(shownMessage(content, link)).toMatchObject({
      from: content.from,
      to: content.to,
      cc: content.cc,
      bcc: [],
      subject: 'Plans',
      html: '<p>The plan</p>',
      isEncryptedContent: true,
      encryptedKey: 'content-key',
    });
  });
});

describe('the reply', () => {
  it('goes from the link recipient to the link sender alone, with the key and the quote', () => {
    const values = replyValues(shownMessage(content, link), link);
    expect(values).toMatchObject({
      from: { address: 'bob@example.org', name: 'Bob' },
      to: [{ address: 'alice@velmor.test', name: 'Alice' }],
      cc: [],
      bcc: [],
      subject: 'Plans',
      key: 'content-key',
      isEncryptedContent: true,
    });
    expect(values.blockquote).toContain('alice@velmor.test');
    expect(values.blockquote).toContain('The plan');
  });

  it('takes the addresses from the link even when the content names others', () => {
    const other = { ...link, to: 'carol@example.org' };
    const values = replyValues(shownMessage({ ...content, from: { address: 'mallory@example.org', name: 'M' } }, other), other);
    expect([values.from, values.to]).toEqual([
      { address: 'carol@example.org', name: 'carol@example.org' },
      [{ address: 'alice@velmor.test', name: 'alice@velmor.test' }],
    ]);
  });
});
