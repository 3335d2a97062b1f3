// End-to-end encrypted message bodies: the message key and the read-side decryption.
import { decryptAES256CBC } from './aesText.ts';
import { decryptECIES } from './ecies.ts';
import { randomBytes, toHex } from './encoding.ts';
import { getWallet } from './wallet.ts';

/** A fresh message key: 16 random bytes as 32 lowercase hex digits, used as a key string. */
export function generateSecretKey(): string {
  return toHex(randomBytes(16));
}

/**
 * The body HTML of an end-to-end message: unlock the main key pair with the password, unwrap the
 * message key and decrypt the body (a text or a list of texts joined). Any failure gives "".
 */
export async function descryptMessage(
  body: string | readonly string[],
  password: string,
  encryptedSeedPhrase: string,
  secret: string,
): Promise<string> {
  try {
    const unlocked = await getWallet(password, encryptedSeedPhrase);
    if (!unlocked.success) throw new Error(unlocked.error);
    const messageKey = await decryptECIES(secret, unlocked.wallet.privateKey);
    return await decryptAES256CBC(typeof body === 'string' ? body : body.join(''), messageKey);
  } catch (error) {
    console.error('Could not decrypt the message:', error instanceof Error ? error.message : error);
    return '';
  }
}
