// The inputs of the browser half; the native half (bench/crypto) uses the same phrase, password and
// body size.
const paragraph = '<p>Grüße aus Velmor Mail, 世界 🌍. The quarterly figures follow.</p>';

/** HTML of the given UTF-8 size, or a few bytes less. */
export function benchBody(bytes: number): string {
  const encoder = new TextEncoder();
  let body = '<div>';
  while (encoder.encode(body + paragraph).length + 6 <= bytes) body += paragraph;
  return `${body}</div>`;
}

export const BENCH_INPUT = {
  phrase: 'legal winner thank year wave sausage worth useful legal winner thank yellow',
  password: 'correct horse battery staple',
  recipientPhrases: [
    'abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about',
    'void come effort suffer camp survey warrior heavy shoot primary clutch crush open amazing screen patrol group space point ten exist slush involve unfold',
  ],
};
