// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { fromBase64, fromHex, fromUtf8, toBase64, toHex } from './encoding.ts';

describe('encodings', () => {
  const everyByte = Uint8Array.from({ length: 256 }, (_, i) => i);

  it('writes lowercase hex and reads either case', () => {
    const hex = toHex(everyByte);
    expect(hex).toBe(Buffer.from(everyByte).toString('hex'));
    expect(fromHex(hex)).toEqual(everyByte);
    expect(fromHex(hex.toUpperCase())).toEqual(everyByte);
    expect(toHex(new Uint8Array(0))).toBe('');
  });

  it.each(['0', 'abc', '0g', 'zz', '0x00', ' 00', '١٢'])('refuses the hex %j', (hex) => {
    expect(() => fromHex(hex)).toThrow(/hex/);
  });

  it('round-trips base64 beyond one chunk of characters', () => {
    const big = Uint8Array.from({ length: 100_003 }, (_, i) => (i * 31) & 0xff);
    expect(toBase64(big)).toBe(Buffer.from(big).toString('base64'));
    expect(fromBase64(toBase64(big))).toEqual(big);
  });

  it('refuses malformed UTF-8 instead of replacing it', () => {
    expect(fromUtf8(Uint8Array.of(0xe4, 0xb8, 0x96))).toBe('世');
    for (const bytes of [[0xff], [0xe4, 0xb8], [0xc0, 0x80], [0xed, 0xa0, 0x80]]) {
      expect(() => fromUtf8(Uint8Array.from(bytes))).toThrow(/UTF-8/);
    }
  });
});
