// The plain-text file with the seed phrase that the user keeps after signing up.
export const SIGN_UP_PHRASES_FILENAME = "DON'T SHARE THIS FILE AND KEEP IT PRIVATE.txt";

/** Offers the file (exactly the phrase, no line break, plain text) through the normal download. */
export function saveSeedPhraseFile(phrase: string, doc: Document = document): void {
  const link = doc.createElement('a');
  link.href = `data:text/plain;charset=utf-8,${encodeURIComponent(phrase)}`;
  link.download = SIGN_UP_PHRASES_FILENAME;
  link.style.display = 'none';
  doc.body.append(link);
  link.click();
  link.remove();
}
