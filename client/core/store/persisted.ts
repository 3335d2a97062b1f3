// The three values that survive a reload. Local storage always holds them; a cookie of the same
// name is read first and kept in step, but only when something else on the site has set it.
import Cookies from 'js-cookie';
import {
  COOKIE_CLIENT_ENCRYPTED_SEED_PHRASES,
  COOKIE_CLIENT_SESSION_ID,
  COOKIE_CLIENT_TOKEN_NAME,
} from '../constants';

const cookies = Cookies.withAttributes({ path: '/' });

function storage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    // Storage can be switched off by the browser; the session then lives in memory only.
    return null;
  }
}

export function readPersisted(name: string): string | null {
  const cookie = cookies.get(name);
  if (cookie) return cookie;
  return storage()?.getItem(name) ?? null;
}

export function writePersisted(name: string, value: string): void {
  if (cookies.get(name) !== undefined) cookies.set(name, value);
  storage()?.setItem(name, value);
}

export function removePersisted(name: string): void {
  storage()?.removeItem(name);
  if (cookies.get(name) !== undefined) cookies.remove(name);
}

function persistedValue(name: string) {
  return {
    read: () => readPersisted(name),
    write: (value: string) => writePersisted(name, value),
    remove: () => removePersisted(name),
  };
}

const token = persistedValue(COOKIE_CLIENT_TOKEN_NAME);
const phrases = persistedValue(COOKIE_CLIENT_ENCRYPTED_SEED_PHRASES);
const session = persistedValue(COOKIE_CLIENT_SESSION_ID);

export function useToken() {
  return { token: token.read(), setToken: token.write, removeToken: token.remove };
}

export function usePhrases() {
  return { phrases: phrases.read(), setPhrases: phrases.write, removePhrases: phrases.remove };
}

export function useSession() {
  return { sessionId: session.read(), setSession: session.write, removeSession: session.remove };
}
