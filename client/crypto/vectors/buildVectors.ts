// Our own test vectors for every format, shared with the C++ library (testdata/crypto/vectors.json).
// Every random input (IVs, ephemeral keys, nonces) is fixed: it is the SHA-256 of a label.
import { sha256 } from '@noble/hashes/sha2.js';
import { PHRASE_SALT } from '../../core/config.ts';
import { encryptAES256CBCWithIv } from '../aesText.ts';
import { encryptECIESWith } from '../ecies.ts';
import { toHex, utf8, type Bytes } from '../encoding.ts';
import { hashSHA256 } from '../hash.ts';
import { encryptAES256PWithIv } from '../passwordMessage.ts';
import { getAliasDerivePath, isValidPhrase, phraseFromEntropy } from '../phrase.ts';
import { deriveKey, encryptSeedPhraseWithIv } from '../phraseKey.ts';
import { toUncompressedPublicKey } from '../publicKeys.ts';
import { generateWallet } from '../wallet.ts';

export interface Vectors {
  phraseSalt: string;
  sha256: { text: string; digest: string }[];
  deriveKey: { password: string; phraseKey: string }[];
  aesCbc: { keyString: string; iv: string; text: string; encrypted: string }[];
  aesPassword: { password: string; iv: string; text: string; encrypted: string }[];
  phrases: { password: string; iv: string; phrase: string; encryptedSeedPhrase: string }[];
  wallets: { phrase: string; index: number; privateKey: string; publicKey: string }[];
  phraseValidation: { phrase: string; valid: boolean }[];
  aliasIndex: { millis: string; derivePath: number }[];
  signatures: { phrase: string; text: string; signature: string }[];
  ecies: {
    recipientPublicKey: string;
    recipientPrivateKey: string;
    ephemeralPrivateKey: string;
    nonce: string;
    text: string;
    secret: string;
  }[];
  publicKeyForms: { input: string; uncompressed: string | null }[];
}

function fixed(label: string, length: number): Bytes {
  return sha256(utf8(label)).slice(0, length);
}

const PHRASE_12 = 'abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about';
const PHRASE_12B = 'legal winner thank year wave sausage worth useful legal winner thank yellow';
const PHRASE_15 = phraseFromEntropy(fixed('phrase of 15 words', 20));
const PHRASE_24 =
  'void come effort suffer camp survey warrior heavy shoot primary clutch crush open amazing screen patrol group space point ten exist slush involve unfold';
const PHRASES = [PHRASE_12, PHRASE_12B, PHRASE_15, PHRASE_24];

const LONG_ASCII = 'The quick brown fox jumps over the lazy dog. '.repeat(7);
const MIXED_100 = 'Пароль密码كلمةΚωδικός पासवर्ड 비밀번호 パスワード סיסמה Mật khẩu şifre hasło lösenord contraseña пароль12 Ωμέγα';

/** Passwords for the password-key format, with the key length they give. */
export const PASSWORDS = [
  'secret', // padded to a 32-byte key
  'correct horse battery staple 1234', // 33 ASCII characters: 33-byte key, not shortened
  'x'.repeat(32), // exactly 32
  'é' + 'a'.repeat(31), // 32 characters, 33 bytes
  'éé' + 'b'.repeat(30), // 34 bytes
  'ééé' + 'c'.repeat(29), // 35 bytes
  'a 40-byte password for the long schedule', // 40 ASCII bytes
  'пароль', // 6 characters padded to 32: 38 bytes
  '🔑 key', // an astral character counts as two in the padding: 34 bytes
  MIXED_100, // 100 characters of mixed scripts
];

const TEXTS = ['', 'Hello', '{"subject":"Hi","html":["<p>Привет, 世界 🌍</p>"],"attachments":[]}', LONG_ASCII];

/** secp256k1 points that are not valid public keys, plus valid ones in each form. */
async function publicKeyForms(): Promise<Vectors['publicKeyForms']> {
  const { publicKey } = await generateWallet(PHRASE_12);
  const uncompressed = toUncompressedPublicKey(publicKey);
  const bare = `0x${uncompressed.slice(4)}`;
  const offCurveX = '0x02' + '0'.repeat(63) + '5'; // x = 5: x³ + 7 = 132 is not a square mod p
  const inputs = [
    publicKey,
    uncompressed,
    bare,
    publicKey.toUpperCase().replace('0X', '0x'),
    publicKey.slice(2), // no prefix
    publicKey.slice(0, -2), // 32 bytes
    `${publicKey}00`, // 34 bytes
    `${uncompressed}00`, // 66 bytes
    offCurveX,
    `0x04${uncompressed.slice(4, 68)}${'0'.repeat(64)}`, // y not on the curve
    `0x05${publicKey.slice(4)}`, // unknown prefix
    `0x06${uncompressed.slice(4)}`, // hybrid form is not accepted
    '0x02' + 'f'.repeat(64), // x ≥ p
    '0x',
    `0x${publicKey.slice(3)}`, // odd number of digits
  ];
  return inputs.map((input) => {
    try {
      return { input, uncompressed: toUncompressedPublicKey(input) };
    } catch {
      return { input, uncompressed: null };
    }
  });
}

export async function buildVectors(): Promise<Vectors> {
  const sha256Texts = ['', 'abc', 'password', 'Pässwörd 🔐', LONG_ASCII];
  const deriveKeyPasswords = ['', 'password', 'Pässwörd 🔐', MIXED_100, 'p'.repeat(500)];

  const deriveKeys = await Promise.all(
    deriveKeyPasswords.map(async (password) => ({ password, phraseKey: (await deriveKey(password)) as string })),
  );

  const keyStrings = [deriveKeys[1].phraseKey, '00112233445566778899aabbccddeeff', 'k'.repeat(40)];
  const aesCbc: Vectors['aesCbc'] = [];
  for (const [k, keyString] of keyStrings.entries()) {
    for (const [t, text] of TEXTS.entries()) {
      const iv = fixed(`aesCbc ${k} ${t}`, 16);
      aesCbc.push({ keyString, iv: toHex(iv), text, encrypted: await encryptAES256CBCWithIv(text, keyString, iv) });
    }
  }

  const aesPassword: Vectors['aesPassword'] = [];
  for (const [p, password] of PASSWORDS.entries()) {
    for (const [t, text] of [TEXTS[2], p % 3 === 0 ? TEXTS[3] : TEXTS[0]].entries()) {
      const iv = fixed(`aesPassword ${p} ${t}`, 16);
      aesPassword.push({ password, iv: toHex(iv), text, encrypted: await encryptAES256PWithIv(text, password, iv) });
    }
  }

  const phrases: Vectors['phrases'] = [];
  for (const [p, [password, phrase]] of [
    ['password', PHRASE_12],
    ['Pässwörd 🔐', PHRASE_12B],
    [MIXED_100, PHRASE_24],
  ].entries()) {
    const iv = fixed(`phrase ${p}`, 16);
    phrases.push({ password, iv: toHex(iv), phrase, encryptedSeedPhrase: await encryptSeedPhraseWithIv(phrase, password, iv) });
  }

  const wallets: Vectors['wallets'] = [];
  for (const phrase of PHRASES) {
    for (const index of [0, 1, 718035200, 999999999]) {
      const { privateKey, publicKey } = await generateWallet(phrase, index);
      wallets.push({ phrase, index, privateKey, publicKey });
    }
  }

  const validationCases = [
    ...PHRASES,
    phraseFromEntropy(fixed('phrase of 18 words', 24)),
    phraseFromEntropy(fixed('phrase of 21 words', 28)),
    `  ${PHRASE_12}  `, // trimmed first
    PHRASE_12.replace('about', 'abandon'), // checksum
    PHRASE_12.split(' ').slice(0, 11).join(' '),
    `${PHRASE_12} abandon`,
    `${PHRASE_24} abandon`,
    PHRASE_12.replace(' ', '  '),
    PHRASE_12.replace(' ', '\t'),
    PHRASE_12.toUpperCase(),
    PHRASE_12.replace('about', 'abouts'),
    PHRASE_12.replace('about', 'ａｂｏｕｔ'), // full-width letters become ASCII under NFKD
    'abandon abandon abandon',
    '',
  ];
  const phraseValidation = validationCases.map((phrase) => ({ phrase, valid: isValidPhrase(phrase) }));

  const aliasIndex = ['1718035200123', '1700000012345', '1000000000000', '1012345678901', '9999999999999'].map(
    (millis) => ({ millis, derivePath: getAliasDerivePath(Number(millis)) }),
  );

  const signatures: Vectors['signatures'] = [];
  for (const [p, phrase] of [PHRASE_12, PHRASE_24].entries()) {
    const wallet = await generateWallet(phrase);
    const encrypted = phrases[p === 0 ? 0 : 2].encryptedSeedPhrase;
    const texts = [
      wallet.publicKey, // seed sign-in
      `alice${hashSHA256('new password')}${encrypted}`, // recovery and password change
      'alice', // switching off two-factor authentication
      '',
      'Grüße, 世界',
    ];
    for (const text of texts) signatures.push({ phrase, text, signature: wallet.signMessage(text) });
  }

  const ecies: Vectors['ecies'] = [];
  const messageKey = '8f3c2a1b9d4e5f60718293a4b5c6d7e8';
  for (const [w, [phrase, index]] of ([
    [PHRASE_12, 0],
    [PHRASE_24, 0],
    [PHRASE_12B, 718035200],
  ] as const).entries()) {
    const recipient = await generateWallet(phrase, index);
    const forms = [toUncompressedPublicKey(recipient.publicKey), recipient.publicKey, `0x${toUncompressedPublicKey(recipient.publicKey).slice(4)}`];
    for (const [t, text] of [messageKey, '', 'Grüße 🌍'].entries()) {
      const ephemeral = fixed(`ecies ephemeral ${w} ${t}`, 32);
      const nonce = fixed(`ecies nonce ${w} ${t}`, 16);
      const recipientPublicKey = forms[(w + t) % 3];
      ecies.push({
        recipientPublicKey,
        recipientPrivateKey: recipient.privateKey,
        ephemeralPrivateKey: toHex(ephemeral),
        nonce: toHex(nonce),
        text,
        secret: await encryptECIESWith(text, toUncompressedPublicKey(recipientPublicKey), ephemeral, nonce),
      });
    }
  }

  return {
    phraseSalt: PHRASE_SALT,
    sha256: sha256Texts.map((text) => ({ text, digest: hashSHA256(text) })),
    deriveKey: deriveKeys,
    aesCbc,
    aesPassword,
    phrases,
    wallets,
    phraseValidation,
    aliasIndex,
    signatures,
    ecies,
    publicKeyForms: await publicKeyForms(),
  };
}
