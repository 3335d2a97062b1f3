// The default body, its signature and the toolbar flag shared by every composer.
import { LANDING_URL } from '../core/config';

export const COMPOSER_DEFAULT_HTML = [
  '<div><br></div>',
  '<div><br></div>',
  '<div><br></div>',
  '<div><br></div>',
  '<div><br></div>',
  `<div>Sent from 🔒 \n<a href="${LANDING_URL}/?utm_source=app_mail_signature" style="display: inline; color: #767BED;"><u>Velmor Mail</u></a>\n</div>`,
].join('\n');

export const SENT_FROM_VELMOR = 'Sent from 🔒 \nVelmor Mail';

export const TOOLBAR_STORAGE_KEY = 'velmor-toolbar';
const TOOLBAR_EVENT = 'velmor-toolbar-change';

export function readToolbarFlag(storage: Pick<Storage, 'getItem'> = localStorage): boolean {
  try {
    const stored = storage.getItem(TOOLBAR_STORAGE_KEY);
    return stored === null ? true : JSON.parse(stored) === true;
  } catch {
    return true;
  }
}

/** Stores the flag and tells every open composer. */
export function writeToolbarFlag(value: boolean): void {
  localStorage.setItem(TOOLBAR_STORAGE_KEY, JSON.stringify(value));
  window.dispatchEvent(new CustomEvent(TOOLBAR_EVENT));
}

export function subscribeToolbarFlag(listener: () => void): () => void {
  const onStorage = (event: StorageEvent) => {
    if (event.key === TOOLBAR_STORAGE_KEY) listener();
  };
  window.addEventListener(TOOLBAR_EVENT, listener);
  window.addEventListener('storage', onStorage);
  return () => {
    window.removeEventListener(TOOLBAR_EVENT, listener);
    window.removeEventListener('storage', onStorage);
  };
}

/** An untouched body: its whole text is the signature. */
export const isUntouchedBody = (text: string) => text.trim() === SENT_FROM_VELMOR;

const EMPTY_MARKUP = /^\s*(<br\s*\/?>)?\s*$/i;

function isEmptyLine(element: Element): boolean {
  if (EMPTY_MARKUP.test(element.innerHTML)) return true;
  return (element.textContent ?? '').trim() === '' && !element.querySelector('img, svg, video, iframe, object');
}

/** The placeholder shows while the first three lines are all empty. */
export function showsPlaceholder(root: Element): boolean {
  const first = Array.from(root.children).slice(0, 3);
  return first.filter(isEmptyLine).length === 3;
}
