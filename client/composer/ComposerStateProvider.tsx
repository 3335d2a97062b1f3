import { createContext, useContext, useRef, type MutableRefObject, type ReactNode } from 'react';
import type { IJodit } from 'jodit/esm/types';

export interface ComposerState {
  editorRef: MutableRefObject<IJodit | null>;
}

export const ComposerStateContext = createContext<ComposerState | null>(null);

/** Each composer's own slot for its editor handle. */
export function ComposerStateProvider({ children }: { children: ReactNode }) {
  const editorRef = useRef<IJodit | null>(null);
  return <ComposerStateContext.Provider value={{ editorRef }}>{children}</ComposerStateContext.Provider>;
}

export function useComposerState(): ComposerState {
  const state = useContext(ComposerStateContext);
  if (!state) throw new Error('A composer part is rendered outside its composer');
  return state;
}
