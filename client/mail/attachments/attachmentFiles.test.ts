import { describe, expect, it } from 'vitest';
import { base64ToBytes, fileBaseName, fileType, formatSize } from './attachmentFiles';

describe('fileType', () => {
  it.each([
    ['REPORT.PDF', 'pdf'],
    ['archive.tar.gz', 'undefined'],
    ['photo.JPeG', 'image'],
    ['notes', 'undefined'],
    ['pdf', 'pdf'],
    ['.bashrc', 'undefined'],
    ['song.flac', 'sound'],
    ['Main.java', 'code'],
    ['setup.dmg', 'dmg'],
  ])('%s is %s', (name, type) => {
    expect(fileType(name)).toBe(type);
  });

  it.each([
    ['report.final.pdf', 'report.final'],
    ['notes', 'notes'],
    ['.bashrc', '.bashrc'],
  ])('the base name of %s is %s', (name, base) => {
    expect(fileBaseName(name)).toBe(base);
  });
});

describe('formatSize', () => {
  it.each([
    [0, '0 B'],
    [999, '999 B'],
    [1000, '1.00 KB'],
    [1500, '1.50 KB'],
    [999_999, '1000.00 KB'],
    [2_500_000, '2.50 MB'],
    [1e9, '1.00 GB'],
    [1e12, '1000000000000 B'],
  ])('%d bytes show as %s', (bytes, text) => {
    expect(formatSize(bytes)).toBe(text);
  });
});

describe('base64ToBytes', () => {
  it('decodes every byte value', () => {
    const all = Uint8Array.from({ length: 256 }, (_, index) => index);
    expect(base64ToBytes(btoa(String.fromCharCode(...all)))).toEqual(all);
  });
});
