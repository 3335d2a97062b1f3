// The end-to-end variant of an outgoing message: the body under a fresh message key, the key wrapped
// for the sender's main key pair and for every recipient's published key.
import { decryptAES256CBC, encryptAES256CBC } from '../../crypto/aesText';
import { encryptECIES, encryptSecretECIES } from '../../crypto/ecies';
import { generateSecretKey } from '../../crypto/message';
import { deriveKey } from '../../crypto/phraseKey';
import { getPublicKeysFromFields, toUncompressedPublicKey, type PublicKeyLookup } from '../../crypto/publicKeys';
import { generateWallet } from '../../crypto/wallet';
import type { OutgoingMessage, Participant } from '../../core/records';

export type A2aMessage = { success: true; message: OutgoingMessage } | { success: false; failedAddresses: string[] };

/**
 * Resolves to null when the phrase key cannot be derived (the send stops silently), to the failing
 * addresses when a recipient has no key, and otherwise to the message to submit.
 */
export async function buildA2aMessage(
  body: OutgoingMessage,
  password: string,
  encryptedSeedPhrase: string,
  lookup: PublicKeyLookup,
): Promise<A2aMessage | null> {
  const phraseKey = await deriveKey(password);
  if (!phraseKey) return null;
  // Always the main key pair: an alias's mail is read with it too.
  const wallet = await generateWallet(await decryptAES256CBC(encryptedSeedPhrase, phraseKey));
  const messageKey = generateSecretKey();
  const text = await encryptAES256CBC(body.html ?? '', messageKey);
  const from = { ...body.from, secret: await encryptSecretECIES(messageKey, wallet.publicKey) };

  const entries = (list: readonly Participant[] = []) => list.map(({ address, name }) => ({ address, name: name || address }));
  const keys = await getPublicKeysFromFields(entries(body.to), entries(body.cc), entries(body.bcc), lookup);
  if (!keys.success) {
    return { success: false, failedAddresses: [...keys.to, ...keys.cc, ...keys.bcc].map((recipient) => recipient.address) };
  }
  const wrapFor = (list: { address: string; name: string; publicKey: string }[]) =>
    Promise.all(
      list.map(async ({ address, name, publicKey }) => ({
        address,
        name,
        secret: await encryptECIES(messageKey, toUncompressedPublicKey(publicKey)),
      })),
    );
  const [to, cc, bcc] = await Promise.all([wrapFor(keys.to), wrapFor(keys.cc), wrapFor(keys.bcc)]);
  return {
    success: true,
    message: {
      ...body,
      text,
      html: '',
      encrypted: true,
      from,
      ...(body.to ? { to } : {}),
      cc,
      bcc,
      encryptionType: 'a2a',
    },
  };
}
