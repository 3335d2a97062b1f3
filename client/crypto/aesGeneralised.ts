// AES-CBC for keys of any length. Keys of 16, 24 and 32 bytes give standard AES. Longer keys (a
// password-key whose UTF-8 form passes 32 bytes) use the key schedule generalised to the key's length
// that the other clients of the service use to write such messages:
//   Nk = bytes / 4, possibly fractional; the schedule holds bytes + 28 words;
//   a word is copied from the key while its index is below Nk (the last one zero-padded);
//   RotWord+SubWord+Rcon fires only when the index is a whole multiple of Nk, SubWord alone (Nk > 6)
//   when the index leaves exactly 4 after such a multiple;
//   the word Nk positions back counts as zero when Nk is fractional (no such word exists);
//   rounds = ceil(Nk) + 6, and round-key words past the schedule's end are zero.
// Decryption is the exact inverse of that encryption for every key length.
import type { Bytes } from './encoding.ts';

const SBOX = new Uint8Array(256);
const INV_SBOX = new Uint8Array(256);
const MUL = (() => {
  const exp = new Uint8Array(256);
  const log = new Uint8Array(256);
  let x = 1;
  for (let i = 0; i < 255; i++) {
    exp[i] = x;
    log[x] = i;
    x ^= (x << 1) ^ (x & 0x80 ? 0x1b : 0); // multiply by 3 in GF(2^8)
    x &= 0xff;
  }
  const mul = (a: number, b: number) => (a && b ? exp[(log[a] + log[b]) % 255] : 0);
  for (let i = 0; i < 256; i++) {
    const inv = i ? exp[(255 - log[i]) % 255] : 0;
    let s = inv;
    for (let shift = 1; shift <= 4; shift++) s ^= ((inv << shift) | (inv >>> (8 - shift))) & 0xff;
    SBOX[i] = s ^ 0x63;
    INV_SBOX[SBOX[i]] = i;
  }
  const table = (factor: number) => Uint8Array.from({ length: 256 }, (_, i) => mul(i, factor));
  return { 2: table(2), 3: table(3), 9: table(9), 11: table(11), 13: table(13), 14: table(14) };
})();

const RCON = [0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1b, 0x36];

function subWord(word: number): number {
  return (
    ((SBOX[word >>> 24] << 24) | (SBOX[(word >>> 16) & 0xff] << 16) | (SBOX[(word >>> 8) & 0xff] << 8) | SBOX[word & 0xff]) >>>
    0
  );
}

export function roundCount(keyLength: number): number {
  return Math.ceil(keyLength / 4) + 6;
}

/** Round-key words, 4 × (rounds + 1) of them. Index arithmetic is done in bytes (4 × word index). */
export function expandKey(key: Uint8Array): Uint32Array {
  const length = key.length;
  if (length === 0) throw new Error('AES key is empty');
  const words = new Uint32Array(4 * (roundCount(length) + 1));
  const scheduled = length + 28;
  const wholeWords = length % 4 === 0;
  for (let i = 0; i < scheduled; i++) {
    const at = 4 * i;
    if (at < length) {
      words[i] = ((key[at] << 24) | ((key[at + 1] ?? 0) << 16) | ((key[at + 2] ?? 0) << 8) | (key[at + 3] ?? 0)) >>> 0;
      continue;
    }
    let t = words[i - 1];
    const offset = at % length;
    if (offset === 0) {
      t = subWord(((t << 8) | (t >>> 24)) >>> 0) ^ ((RCON[at / length] ?? 0) << 24);
    } else if (length > 24 && offset === 16) {
      t = subWord(t);
    }
    words[i] = ((wholeWords ? words[i - length / 4] : 0) ^ t) >>> 0;
  }
  return words;
}

function addRoundKey(state: Uint8Array, words: Uint32Array, round: number): void {
  for (let c = 0; c < 4; c++) {
    const w = words[4 * round + c];
    state[4 * c] ^= w >>> 24;
    state[4 * c + 1] ^= (w >>> 16) & 0xff;
    state[4 * c + 2] ^= (w >>> 8) & 0xff;
    state[4 * c + 3] ^= w & 0xff;
  }
}

const scratch = new Uint8Array(16);

function subShift(state: Uint8Array, box: Uint8Array, direction: 1 | -1): void {
  scratch.set(state);
  for (let c = 0; c < 4; c++) {
    for (let r = 0; r < 4; r++) state[4 * c + r] = box[scratch[4 * ((c + direction * r + 4) % 4) + r]];
  }
}

function mixColumns(state: Uint8Array): void {
  const m2 = MUL[2];
  const m3 = MUL[3];
  for (let c = 0; c < 16; c += 4) {
    const [a0, a1, a2, a3] = [state[c], state[c + 1], state[c + 2], state[c + 3]];
    state[c] = m2[a0] ^ m3[a1] ^ a2 ^ a3;
    state[c + 1] = a0 ^ m2[a1] ^ m3[a2] ^ a3;
    state[c + 2] = a0 ^ a1 ^ m2[a2] ^ m3[a3];
    state[c + 3] = m3[a0] ^ a1 ^ a2 ^ m2[a3];
  }
}

function invMixColumns(state: Uint8Array): void {
  const { 9: m9, 11: m11, 13: m13, 14: m14 } = MUL;
  for (let c = 0; c < 16; c += 4) {
    const [a0, a1, a2, a3] = [state[c], state[c + 1], state[c + 2], state[c + 3]];
    state[c] = m14[a0] ^ m11[a1] ^ m13[a2] ^ m9[a3];
    state[c + 1] = m9[a0] ^ m14[a1] ^ m11[a2] ^ m13[a3];
    state[c + 2] = m13[a0] ^ m9[a1] ^ m14[a2] ^ m11[a3];
    state[c + 3] = m11[a0] ^ m13[a1] ^ m9[a2] ^ m14[a3];
  }
}

function encryptBlock(state: Uint8Array, words: Uint32Array, rounds: number): void {
  addRoundKey(state, words, 0);
  for (let round = 1; round < rounds; round++) {
    subShift(state, SBOX, 1);
    mixColumns(state);
    addRoundKey(state, words, round);
  }
  subShift(state, SBOX, 1);
  addRoundKey(state, words, rounds);
}

function decryptBlock(state: Uint8Array, words: Uint32Array, rounds: number): void {
  addRoundKey(state, words, rounds);
  subShift(state, INV_SBOX, -1);
  for (let round = rounds - 1; round >= 1; round--) {
    addRoundKey(state, words, round);
    invMixColumns(state);
    subShift(state, INV_SBOX, -1);
  }
  addRoundKey(state, words, 0);
}

/** AES-CBC with PKCS#7 padding. */
export function cbcEncrypt(key: Uint8Array, iv: Uint8Array, plaintext: Uint8Array): Bytes {
  if (iv.length !== 16) throw new Error('AES-CBC needs a 16-byte IV');
  const words = expandKey(key);
  const rounds = roundCount(key.length);
  const pad = 16 - (plaintext.length % 16);
  const out = new Uint8Array(plaintext.length + pad);
  out.set(plaintext);
  out.fill(pad, plaintext.length);
  let previous: Uint8Array = iv;
  for (let offset = 0; offset < out.length; offset += 16) {
    const block = out.subarray(offset, offset + 16);
    for (let i = 0; i < 16; i++) block[i] ^= previous[i];
    encryptBlock(block, words, rounds);
    previous = block;
  }
  return out;
}

export function cbcDecrypt(key: Uint8Array, iv: Uint8Array, ciphertext: Uint8Array): Bytes {
  if (iv.length !== 16) throw new Error('AES-CBC needs a 16-byte IV');
  if (ciphertext.length === 0 || ciphertext.length % 16 !== 0) throw new Error('Ciphertext is not whole AES blocks');
  const words = expandKey(key);
  const rounds = roundCount(key.length);
  const out = Uint8Array.from(ciphertext);
  for (let offset = 0; offset < out.length; offset += 16) {
    const block = out.subarray(offset, offset + 16);
    decryptBlock(block, words, rounds);
    const previous = offset === 0 ? iv : ciphertext.subarray(offset - 16, offset);
    for (let i = 0; i < 16; i++) block[i] ^= previous[i];
  }
  const pad = out[out.length - 1];
  if (pad < 1 || pad > 16 || out.subarray(out.length - pad).some((byte) => byte !== pad)) {
    throw new Error('Bad padding: wrong key or damaged data');
  }
  return out.slice(0, out.length - pad);
}
