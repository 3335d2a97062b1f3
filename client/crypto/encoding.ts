// Byte and text conversions shared by the crypto helpers.

export type Bytes = Uint8Array<ArrayBuffer>;

const encoder = new TextEncoder();
const strictDecoder = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });

export function utf8(text: string): Bytes {
  return encoder.encode(text);
}

/** Decodes UTF-8, throwing on malformed bytes instead of substituting U+FFFD. */
export function fromUtf8(bytes: Uint8Array): string {
  try {
    return strictDecoder.decode(bytes);
  } catch {
    throw new Error('Decrypted data is not valid UTF-8');
  }
}

const HEX_DIGITS = '0123456789abcdef';
const LITTLE_ENDIAN = new Uint8Array(Uint16Array.of(1).buffer)[0] === 1;
// Each byte's two ASCII hex digits as one 16-bit unit, so that a Uint16Array's memory reads as the text.
const BYTE_CHARS = new Uint16Array(256);
const NIBBLE = new Int8Array(128).fill(-1);
for (let i = 0; i < 256; i++) {
  const [high, low] = [HEX_DIGITS.charCodeAt(i >> 4), HEX_DIGITS.charCodeAt(i & 15)];
  BYTE_CHARS[i] = LITTLE_ENDIAN ? high | (low << 8) : (high << 8) | low;
}
for (let i = 0; i < 16; i++) {
  NIBBLE[HEX_DIGITS.charCodeAt(i)] = i;
  NIBBLE[HEX_DIGITS.toUpperCase().charCodeAt(i)] = i;
}
const asciiDecoder = new TextDecoder('latin1');

export function toHex(bytes: Uint8Array): string {
  const chars = new Uint16Array(bytes.length);
  for (let i = 0; i < bytes.length; i++) chars[i] = BYTE_CHARS[bytes[i]];
  return asciiDecoder.decode(chars);
}

export function fromHex(hex: string): Bytes {
  if (hex.length % 2 !== 0) throw new Error('Invalid hex data');
  const out = new Uint8Array(hex.length / 2);
  for (let i = 0; i < out.length; i++) {
    const high = NIBBLE[hex.charCodeAt(2 * i)] ?? -1;
    const low = NIBBLE[hex.charCodeAt(2 * i + 1)] ?? -1;
    if (high < 0 || low < 0) throw new Error('Invalid hex data');
    out[i] = (high << 4) | low;
  }
  return out;
}

/** Hex with an optional "0x" prefix. */
export function from0xHex(hex: string): Bytes {
  return fromHex(hex.startsWith('0x') || hex.startsWith('0X') ? hex.slice(2) : hex);
}

export function concat(...parts: Uint8Array[]): Bytes {
  const out = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let offset = 0;
  for (const part of parts) {
    out.set(part, offset);
    offset += part.length;
  }
  return out;
}

export function randomBytes(length: number): Bytes {
  return crypto.getRandomValues(new Uint8Array(length));
}

export function toBase64(bytes: Uint8Array): string {
  let binary = '';
  const chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += chunk) {
    binary += String.fromCharCode(...bytes.subarray(i, i + chunk));
  }
  return btoa(binary);
}

export function fromBase64(base64: string): Bytes {
  const binary = atob(base64.replace(/\s+/g, ''));
  const out = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) out[i] = binary.charCodeAt(i);
  return out;
}
