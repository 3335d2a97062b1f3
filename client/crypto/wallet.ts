// Account key pairs derived from the seed phrase.
import { toHex } from './encoding.ts';
import { deriveNode, parsePath, publicKeyOf } from './hdKey.ts';
import { canonicalPhrase, isValidPhrase, phraseToSeed } from './phrase.ts';
import { decryptSeedPhrase } from './phraseKey.ts';
import { signPersonalMessage } from './signature.ts';

/** Common path; the index is one more, non-hardened step below it. */
export const ACCOUNT_PATH = "m/44'/60'/0'/0/0";
const ACCOUNT_STEPS = parsePath(ACCOUNT_PATH);

export interface Wallet {
  /** "0x" + 64 hex digits. */
  readonly privateKey: string;
  /** Compressed SEC1, "0x" + 66 hex digits. */
  readonly publicKey: string;
  /** The account signature (EIP-191) of the text: "0x" + r + s + v, 132 characters. */
  signMessage(text: string): string;
}

/**
 * The key pair at m/44'/60'/0'/0/0/index (index 0 is the main key pair, others are aliases).
 * Raises an error if the phrase is not a valid English phrase.
 */
export async function generateWallet(phrase: string, index = 0): Promise<Wallet> {
  if (!Number.isInteger(index) || index < 0 || index >= 0x80000000) throw new Error('Invalid key index');
  const canonical = canonicalPhrase(phrase);
  if (!isValidPhrase(canonical)) throw new Error('Invalid seed phrase');
  const secret = deriveNode(await phraseToSeed(canonical), [...ACCOUNT_STEPS, index]).privateKey;
  let publicKey: string | undefined;
  return {
    privateKey: `0x${toHex(secret)}`,
    // computed on first use: opening a message needs only the private key
    get publicKey() {
      publicKey ??= `0x${toHex(publicKeyOf(secret, true))}`;
      return publicKey;
    },
    signMessage: (text) => signPersonalMessage(secret, text),
  };
}

export type WalletResult = { success: true; wallet: Wallet } | { success: false; error: string };

/**
 * The local password check: decrypts the stored phrase with the password's phrase key and derives
 * the main key pair. Never raises; a wrong password gives failure.
 */
export async function getWallet(password: string, encryptedSeedPhrase: string): Promise<WalletResult> {
  try {
    const phrase = await decryptSeedPhrase(encryptedSeedPhrase, password);
    return { success: true, wallet: await generateWallet(phrase) };
  } catch (error) {
    return { success: false, error: error instanceof Error ? error.message : String(error) };
  }
}
