// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { decryptAES256CBC } from '../../crypto/aesText';
import { decryptECIES } from '../../crypto/ecies';
import { generatePhrase } from '../../crypto/phrase';
import { encryptSeedPhrase } from '../../crypto/phraseKey';
import { generateWallet, type Wallet } from '../../crypto/wallet';
import type { OutgoingMessage } from '../../core/records';
import { buildA2aMessage } from './a2aMessage';

const PASSWORD = 'sender password';

async function fixture() {
  const phrase = generatePhrase();
  const [sender, ann, bob] = [await generateWallet(phrase), await generateWallet(generatePhrase()), await generateWallet(generatePhrase())];
  const published = new Map<string, Wallet>([
    ['ann@velmor.test', ann],
    ['bob@velmor.test', bob],
  ]);
  const lookup = async (address: string) => {
    const wallet = published.get(address);
    if (!wallet) throw new Error('404');
    return wallet.publicKey;
  };
  return { sender, ann, bob, lookup, encryptedPhrase: await encryptSeedPhrase(phrase, PASSWORD) };
}

const body = (changes: Partial<OutgoingMessage> = {}): OutgoingMessage => ({
  // an alias of the sender: its copy is still wrapped for the main key pair
  from: { address: 'work@velmor.test', name: 'Work' },
  html: '<p>secret words</p>',
  attachments: [{ cid: 'c1', filename: 'image.png', content: 'QUJD', contentDisposition: 'inline', contentType: 'image/png', size: 3 }],
  subject: 'Sealed',
  captcha: 'token',
  to: [{ address: 'ann@velmor.test', name: 'Ann' }],
  cc: [{ address: 'bob@velmor.test', name: 'bob@velmor.test' }],
  bcc: [],
  ...changes,
});

describe('end-to-end message', () => {
  it('wraps one message key three times: sender main key, To and Cc; only the body is encrypted', async () => {
    const { sender, ann, bob, lookup, encryptedPhrase } = await fixture();
    const built = await buildA2aMessage(body(), PASSWORD, encryptedPhrase, lookup);
    if (!built?.success) throw new Error('expected a message');
    const { message } = built;
    expect(message).toMatchObject({ html: '', encrypted: true, encryptionType: 'a2a', subject: 'Sealed', captcha: 'token', attachments: body().attachments });

    const secrets = [message.from.secret, message.to?.[0].secret, message.cc[0].secret] as string[];
    expect(new Set(secrets).size).toBe(3);
    const keys = await Promise.all([sender, ann, bob].map((wallet, index) => decryptECIES(secrets[index], wallet.privateKey)));
    expect(keys[0]).toMatch(/^[0-9a-f]{32}$/);
    expect(keys).toEqual([keys[0], keys[0], keys[0]]);
    expect(await decryptAES256CBC(message.text as string, keys[0])).toBe('<p>secret words</p>');

    expect(message.to).toEqual([{ address: 'ann@velmor.test', name: 'Ann', secret: secrets[1] }]);
    expect(message.from).toEqual({ address: 'work@velmor.test', name: 'Work', secret: secrets[0] });
  });

  it('encrypts an empty body, which decrypts back to empty', async () => {
    const { ann, lookup, encryptedPhrase } = await fixture();
    const built = await buildA2aMessage(body({ html: '', cc: [] }), PASSWORD, encryptedPhrase, lookup);
    if (!built?.success) throw new Error('expected a message');
    const key = await decryptECIES(built.message.to?.[0].secret as string, ann.privateKey);
    expect(await decryptAES256CBC(built.message.text as string, key)).toBe('');
  });

  it('names every recipient without a published key and builds nothing', async () => {
    const { lookup, encryptedPhrase } = await fixture();
    const built = await buildA2aMessage(
      body({ bcc: [{ address: 'ghost@velmor.test', name: 'ghost@velmor.test' }, { address: 'nobody@velmor.test', name: 'N' }] }),
      PASSWORD,
      encryptedPhrase,
      lookup,
    );
    expect(built).toEqual({ success: false, failedAddresses: ['ghost@velmor.test', 'nobody@velmor.test'] });
  });

  it('refuses a password that does not open the phrase', async () => {
    const { lookup, encryptedPhrase } = await fixture();
    await expect(buildA2aMessage(body(), 'wrong', encryptedPhrase, lookup)).rejects.toThrow();
  });
});
