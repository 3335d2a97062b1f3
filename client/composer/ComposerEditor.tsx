import JoditEditor, { Jodit } from 'jodit-react';
import type { IJodit } from 'jodit/esm/types';
import { useEffect, useMemo, useRef, useSyncExternalStore } from 'react';
import { useController, type UseFormReturn } from 'react-hook-form';
import { divideQuotesHtml } from '../mail/html/messageHtml';
import { useComposerState } from './ComposerStateProvider';
import { createEditorConfig, findCurrentColors } from './editorConfig';
import { isUntouchedBody, readToolbarFlag, showsPlaceholder, subscribeToolbarFlag, writeToolbarFlag } from './editorSettings';
import { emojiList } from './emojiList';
import type { ComposerValues } from './composerValues';

export const useToolbarFlag = () => useSyncExternalStore(subscribeToolbarFlag, () => readToolbarFlag());

type Handler = (...args: unknown[]) => unknown;

/** The editor widget: the shared settings overlaid by `config`, event handlers of both kept. */
export function Editor({ value, onBlur, config = {}, onReady }: { value: string; onBlur: (html: string) => void; config?: Record<string, unknown>; onReady?: (editor: IJodit) => void }) {
  const merged = useMemo(() => {
    const base = createEditorConfig(emojiList, Jodit.atom);
    const baseEvents = (base.events ?? {}) as Record<string, Handler>;
    const ownEvents = (config.events ?? {}) as Record<string, Handler>;
    const events: Record<string, Handler> = { ...baseEvents };
    for (const [name, handler] of Object.entries(ownEvents)) {
      const first = baseEvents[name];
      events[name] = first ? (...args) => (first(...args), handler(...args)) : handler;
    }
    return { ...base, ...config, events };
  }, [config]);
  return <JoditEditor value={value} config={merged as never} tabIndex={1} onBlur={(html) => onBlur(html)} editorRef={onReady} />;
}

/** Fixed toolbar near the selection while text is selected, docked below the editor otherwise. */
function useToolbar(editor: IJodit, onSelection: () => void) {
  const toolbar = editor.container.querySelector<HTMLElement>('.jodit-toolbar__box');
  if (!toolbar) return;
  const dock = () => {
    toolbar.classList.remove('composer-toolbar-floating');
    toolbar.style.removeProperty('top');
    toolbar.style.removeProperty('left');
  };
  const update = () => {
    const selection = editor.ed.getSelection();
    if (!selection || selection.isCollapsed || !selection.focusNode || !editor.editor.contains(selection.focusNode)) return dock();
    onSelection();
    const range = selection.getRangeAt(0);
    let rect = range.getBoundingClientRect();
    const element = (selection.focusNode instanceof Element ? selection.focusNode : selection.focusNode.parentElement) as Element;
    if (rect.top === 0 && rect.left === 0) rect = element.getBoundingClientRect();
    const area = editor.editor.getBoundingClientRect();
    const inside = element.getBoundingClientRect();
    if (inside.top < area.top || inside.bottom > area.bottom) return dock();
    toolbar.classList.add('composer-toolbar-floating');
    toolbar.style.top = `${rect.bottom + 8}px`;
    toolbar.style.left = `${rect.left}px`;
  };
  editor.ed.addEventListener('selectionchange', update);
  editor.ed.addEventListener('scroll', update, true);
  editor.events.on('beforeDestruct', () => {
    editor.ed.removeEventListener('selectionchange', update);
    editor.ed.removeEventListener('scroll', update, true);
  });
  editor.events.on('blur', dock);
}

function useShowPlaceholder(editor: IJodit) {
  const update = () => editor.container.classList.toggle('composer-editor-empty', showsPlaceholder(editor.editor));
  editor.events.on('change keyup mousedown', update);
  update();
}

function useEditorFocus(editor: IJodit) {
  editor.events.on('focus', () => {
    if (!isUntouchedBody(editor.editor.textContent ?? '')) return;
    setTimeout(() => {
      // The composer may have closed (sent or cancelled) in the meantime.
      if (editor.isDestructed) return;
      const first = editor.editor.querySelector('div')?.firstChild;
      if (first) editor.s.setCursorBefore(first);
    });
  });
}

/** A three-dot button in the status bar folds the quote in and out of the body. */
function useBlockquote(editor: IJodit, toggle: () => void, hasQuote: boolean) {
  if (!hasQuote) return;
  const button = editor.ownerDocument.createElement('button');
  button.type = 'button';
  button.className = 'composer-quote-toggle';
  button.setAttribute('aria-label', 'Show quoted text');
  button.textContent = '•••';
  const run = (event: Event) => {
    event.preventDefault();
    toggle();
  };
  button.addEventListener('mousedown', run);
  button.addEventListener('touchend', run);
  editor.statusbar.append(button);
}

function useBrushIndicator(editor: IJodit) {
  const update = () => {
    const icon = editor.toolbar?.container.querySelector<HTMLElement>('.jodit-toolbar-button_brush .jodit-toolbar-button__icon');
    if (!icon) return;
    const { color, background } = findCurrentColors(editor.s.sel?.focusNode ?? null, editor.editor);
    icon.style.setProperty('--brush-color', color || '#000000');
    if (background) icon.style.setProperty('--brush-background', background);
    else icon.style.removeProperty('--brush-background');
  };
  editor.ed.addEventListener('selectionchange', update);
  editor.events.on('beforeDestruct', () => editor.ed.removeEventListener('selectionchange', update));
}

interface Popup {
  container: HTMLElement;
  updatePosition: () => unknown;
}

/**
 * The caret's or selection's rectangle, or null when it has no position on screen. While a pop-up
 * is open the widget keeps the selection as marker elements, so the range between them is measured.
 */
function caretRect(editor: IJodit): DOMRect | null {
  const start = editor.editor.querySelector('[data-jodit-selection_marker="start"]');
  const end = editor.editor.querySelector('[data-jodit-selection_marker="end"]');
  let range: Range | null = null;
  if (start) {
    range = editor.ed.createRange();
    range.setStartAfter(start);
    if (end) range.setEndBefore(end);
    else range.collapse(true);
  } else {
    const selection = editor.s.sel;
    if (selection?.rangeCount && selection.focusNode && editor.editor.contains(selection.focusNode)) range = selection.getRangeAt(0);
  }
  if (!range) return null;
  return [range.getBoundingClientRect(), ...Array.from(range.getClientRects())].find((box) => box.top || box.left || box.height) ?? null;
}

/** Inside a composer window the link form sits 22 px below the caret, kept within the window's right edge. */
function placeBelowCaret(popup: Popup, editor: IJodit) {
  const window = editor.container.closest('.composer-window');
  const caret = caretRect(editor);
  if (!window || !caret) return;
  const place = () => {
    const right = window.getBoundingClientRect().right;
    const left = Math.min(caret.left, right - popup.container.offsetWidth);
    const top = caret.bottom + 22;
    popup.container.style.left = `${left}px`;
    popup.container.style.top = `${top}px`;
    return popup;
  };
  // The widget repositions its pop-ups on scroll and resize; this one keeps its place by the caret.
  Object.defineProperty(popup, 'updatePosition', { value: place, configurable: true, writable: true });
  place();
}

/** The composer's body editor: the form learns the body when the editor loses focus. */
export function ComposerEditor({ form }: { form: UseFormReturn<ComposerValues> }) {
  const { field } = useController({ control: form.control, name: 'html' });
  const { editorRef } = useComposerState();
  const isToolbarShown = useToolbarFlag();
  const hasQuote = useRef(Boolean(form.getValues('blockquote')));

  const toggleQuote = () => {
    const editor = editorRef.current;
    const current = editor?.value ?? form.getValues('html') ?? '';
    if (!form.getValues('openedBlockquote')) {
      form.setValue('openedBlockquote', true);
      form.setValue('html', `${current}${form.getValues('blockquote') ?? ''}`, { shouldDirty: true });
    } else {
      const { html, blockquote } = divideQuotesHtml(current);
      form.setValue('openedBlockquote', false);
      if (blockquote) form.setValue('blockquote', blockquote);
      form.setValue('html', html, { shouldDirty: true });
    }
  };
  const toggleRef = useRef(toggleQuote);
  toggleRef.current = toggleQuote;

  const config = useMemo(
    () => ({
      placeholder: 'Type email here...',
      autofocus: true,
      events: {
        afterInit: (editor: IJodit) => {
          editorRef.current = editor;
          useBlockquote(editor, () => toggleRef.current(), hasQuote.current);
          useShowPlaceholder(editor);
          useEditorFocus(editor);
          useToolbar(editor, () => writeToolbarFlag(true));
          useBrushIndicator(editor);
        },
        afterOpenPopup: (popup: Popup) => {
          const url = popup.container.querySelector<HTMLInputElement>('input[name="url"]');
          if (!url) return;
          const text = popup.container.querySelector<HTMLInputElement>('input[name="content"]');
          url.placeholder = 'Paste link...';
          if (text) text.placeholder = 'Enter text...';
          const insert = popup.container.querySelector<HTMLElement>('[data-ref="insert"] .jodit-ui-button__text, .jodit-ui-button_insert .jodit-ui-button__text');
          if (insert) insert.textContent = 'Add';
          if (editorRef.current) placeBelowCaret(popup, editorRef.current);
        },
      },
    }),
    [],
  );

  // The widget rewrites markup it is given; what it made of the last value is no edit.
  const pristine = useRef<string | null>(null);
  useEffect(() => {
    const timer = setTimeout(() => {
      pristine.current = editorRef.current?.value ?? null;
    });
    return () => clearTimeout(timer);
  }, [field.value, editorRef]);
  const onBlur = (html: string) => {
    if (html === field.value || html === pristine.current) return;
    field.onChange(html);
  };

  useEffect(() => {
    const box = editorRef.current?.container;
    box?.classList.toggle('composer-toolbar-hidden', !isToolbarShown);
  }, [isToolbarShown, editorRef]);

  return (
    <div className={isToolbarShown ? 'composer-editor' : 'composer-editor composer-editor-no-toolbar'} data-testid="composer-editor">
      <Editor value={field.value ?? ''} onBlur={onBlur} config={config} />
    </div>
  );
}

