// Avatar backgrounds: the same text always gets the same one.
export const GRADIENTS = [
  'radial-gradient(circle at 30% 20%, #8fd3ff 0%, #3a7bfd 55%, #2a3fd1 100%)',
  'radial-gradient(circle at 30% 20%, #ffd59a 0%, #ff8a5c 55%, #e8455a 100%)',
  'radial-gradient(circle at 30% 20%, #b8f5c9 0%, #2fcf8f 55%, #118a6a 100%)',
  'radial-gradient(circle at 30% 20%, #f3c4ff 0%, #b469f5 55%, #6b34c9 100%)',
  'radial-gradient(circle at 30% 20%, #fff3a3 0%, #f5c431 55%, #d98a0b 100%)',
  'radial-gradient(circle at 30% 20%, #a9fff4 0%, #2ec4d6 55%, #1a7d9e 100%)',
] as const;

/** h = h × 31 + c over the UTF-16 code units, kept to a signed 32-bit integer; then its absolute value. */
export function simpleHash(text: string): number {
  let hash = 0;
  for (let i = 0; i < text.length; i++) hash = ((hash << 5) - hash + text.charCodeAt(i)) | 0;
  return Math.abs(hash);
}

export function gradientFor(text?: string | null): string {
  if (!text) return GRADIENTS[0];
  return GRADIENTS[simpleHash(text) % GRADIENTS.length];
}

export function useGradient(text?: string | null): string {
  return gradientFor(text);
}
