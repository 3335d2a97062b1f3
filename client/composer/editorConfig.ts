// The editor's settings, its colour and emoji pop-ups. Built for jodit; only its types are imported
// here so that the widget itself loads with the composer.
import type { IControlType, IJodit } from 'jodit/esm/types';
import { filterEmoji, type EmojiCategory } from './emojiList';

export const TOOLBAR_BUTTONS = [
  'font', '|', 'fontsize', '|', 'ul', 'ol', '|', 'bold', 'italic', 'underline', 'strikethrough', 'brush', '|', 'link', 'emoji',
];

export const FONT_LIST: Record<string, string> = {
  '': 'Inter',
  'Helvetica,sans-serif': 'Helvetica',
  'Arial,Helvetica,sans-serif': 'Arial',
  'Georgia,serif': 'Georgia',
  'Impact,Charcoal,sans-serif': 'Impact',
  'Tahoma,Geneva,sans-serif': 'Tahoma',
  'Times New Roman,Times,serif': 'Times New Roman',
  'Verdana,Geneva,sans-serif': 'Verdana',
};

export const FONT_SIZES = [12, 16, 20];

export function fontSizeLabel(size: string | number | null | undefined): string {
  const value = String(size ?? '').replace('px', '');
  if (value === '12') return 'Small';
  if (value === '20') return 'Large';
  return 'Normal';
}

export const TEXT_COLORS = ['#000000', '#8E8E93', '#CAC1B1', '#F0E800', '#F07400', '#FF3C21', '#F00094', '#9000F0', '#2D7BFD', '#00C354'];

export const BACKGROUND_COLORS: { color: string; border: string }[] = [
  { color: '#ffffff', border: '#EEEEEF' },
  { color: '#EEEEEF', border: '#EEEEEF' },
  { color: '#F2EEE7', border: '#F2EEE7' },
  { color: '#FDFDE5', border: '#FDFDE5' },
  { color: '#FEF1E5', border: '#FEF1E5' },
  { color: '#FFEBE9', border: '#FFEBE9' },
  { color: '#FDE5F4', border: '#F000941A' },
  { color: '#F4E5FD', border: '#F4E5FD' },
  { color: '#EAF2FF', border: '#EAF2FF' },
  { color: '#E5F9EE', border: '#E5F9EE' },
];

export interface CurrentColors {
  element: HTMLElement | null;
  color: string;
  background: string;
}

/** Walks up from a node inside the editor to the first element whose own style sets a colour. */
export function findCurrentColors(node: Node | null, root: Element): CurrentColors {
  let current: Node | null = node;
  while (current && current !== root && root.contains(current)) {
    if (current instanceof HTMLElement && (current.style.color || current.style.backgroundColor)) {
      return { element: current, color: current.style.color, background: current.style.backgroundColor };
    }
    current = current.parentNode;
  }
  return { element: null, color: '', background: '' };
}

const normalColor = (color: string) => {
  const probe = document.createElement('span');
  probe.style.color = color;
  return probe.style.color;
};

function button(className: string, title: string, onPick: () => void): HTMLButtonElement {
  const element = document.createElement('button');
  element.type = 'button';
  element.className = className;
  element.title = title;
  element.addEventListener('mousedown', (event) => {
    event.preventDefault();
    onPick();
  });
  return element;
}

/** One palette of the colour pop-up. */
export function ColorPickerWidget(
  editor: IJodit,
  onPick: (color: string) => void,
  currentColor: string,
  mode: 'color' | 'background',
): HTMLElement {
  const palette = document.createElement('div');
  palette.className = `composer-palette composer-palette-${mode}`;
  const current = normalColor(currentColor);
  const entries = mode === 'color' ? TEXT_COLORS.map((color) => ({ color, border: color })) : BACKGROUND_COLORS;
  for (const { color, border } of entries) {
    const entry = button('composer-palette-entry', color, () => onPick(color));
    const isCurrent = current !== '' && normalColor(color) === current;
    if (mode === 'color') {
      entry.textContent = 'Aa';
      entry.style.color = color;
      entry.style.border = isCurrent ? `1px solid ${color}` : '1px solid transparent';
    } else {
      entry.style.background = color;
      entry.style.border = isCurrent ? '1px solid #000000' : `1px solid ${border}`;
    }
    palette.append(entry);
  }
  void editor;
  return palette;
}

function caretNode(editor: IJodit): Node | null {
  const selection = editor.s.sel;
  const node = selection?.focusNode ?? null;
  if (selection?.isCollapsed && node instanceof HTMLElement && !['BR', 'HR'].includes(node.nodeName)) return node;
  return node;
}

function colorPopup(editor: IJodit, close: () => void): HTMLElement {
  const { element, color, background } = findCurrentColors(caretNode(editor), editor.editor);
  const apply = (property: 'color' | 'backgroundColor', command: 'foreColor' | 'backColor', value: string) => {
    if (element) element.style[property] = value;
    else editor.execCommand(command, false, value);
  };
  const popup = document.createElement('div');
  popup.className = 'composer-colors';
  const label = (text: string) => {
    const node = document.createElement('div');
    node.className = 'composer-colors-label';
    node.textContent = text;
    return node;
  };
  const reset = button('composer-colors-reset', 'Reset to default', () => {
    apply('color', 'foreColor', '');
    apply('backgroundColor', 'backColor', '');
    close();
  });
  reset.textContent = 'Reset to default';
  popup.append(
    label('Text color'),
    ColorPickerWidget(editor, (value) => {
      apply('color', 'foreColor', value);
      close();
    }, color, 'color'),
    label('Background color'),
    ColorPickerWidget(editor, (value) => {
      apply('backgroundColor', 'backColor', value);
      close();
    }, background, 'background'),
    reset,
  );
  return popup;
}

function emojiPopup(editor: IJodit, list: readonly EmojiCategory[]): HTMLElement {
  const saved = editor.s.save();
  const popup = document.createElement('div');
  popup.className = 'composer-emoji';
  const search = document.createElement('input');
  search.placeholder = 'Search emoji';
  search.className = 'composer-emoji-search';
  const body = document.createElement('div');
  body.className = 'composer-emoji-list';
  const insert = (emoji: string) => {
    editor.s.restore();
    editor.s.insertHTML(emoji);
    editor.s.save();
  };
  const render = () => {
    body.replaceChildren();
    for (const category of filterEmoji(list, search.value)) {
      const title = document.createElement('div');
      title.className = 'composer-emoji-title';
      title.textContent = category.title;
      const grid = document.createElement('div');
      grid.className = 'composer-emoji-grid';
      for (const entry of category.emojis) {
        const item = button('composer-emoji-item', entry.keywords.join(', '), () => insert(entry.emoji));
        item.textContent = entry.emoji;
        item.addEventListener('touchend', (event) => {
          event.preventDefault();
          insert(entry.emoji);
        });
        grid.append(item);
      }
      body.append(title, grid);
    }
  };
  search.addEventListener('input', render);
  render();
  void saved;
  popup.append(search, body);
  return popup;
}

// 16 px line icons drawn in the text colour; the brush icon is a dot whose colours CSS sets.
const lineIcon = (body: string) =>
  `<svg viewBox="0 0 16 16" width="16" height="16" fill="none" stroke="currentColor" stroke-width="1.4" stroke-linecap="round" stroke-linejoin="round">${body}</svg>`;

export const EDITOR_ICONS: Record<string, string> = {
  bold: lineIcon('<path fill="none" d="M4.5 2.5h4.2a2.6 2.6 0 010 5.2H4.5zM4.5 7.7h4.8a2.9 2.9 0 010 5.8H4.5z"/>'),
  italic: lineIcon('<path fill="none" d="M7 2.5h5M4 13.5h5M10 2.5l-4 11"/>'),
  underline: lineIcon('<path fill="none" d="M4.5 2.5v5a3.5 3.5 0 007 0v-5M3.5 14h9"/>'),
  strikethrough: lineIcon('<path fill="none" d="M2.5 8h11M11 4.5c-.5-1.2-1.6-2-3-2-1.7 0-3 1-3 2.4 0 .6.2 1.1.6 1.6M5 11.5c.5 1.2 1.6 2 3 2 1.7 0 3-1 3-2.4"/>'),
  ul: lineIcon('<path fill="none" d="M6.5 4h7M6.5 8h7M6.5 12h7"/><circle cx="3" cy="4" r=".9" fill="currentColor" stroke="none"/><circle cx="3" cy="8" r=".9" fill="currentColor" stroke="none"/><circle cx="3" cy="12" r=".9" fill="currentColor" stroke="none"/>'),
  ol: lineIcon('<path fill="none" d="M6.5 4h7M6.5 8h7M6.5 12h7M2.5 2.8l1-.6v3.3M2.2 10h1.6l-1.6 2.5h1.8"/>'),
  link: lineIcon('<path fill="none" d="M6.5 9.5l3-3M7 4.8l1.2-1.2a2.6 2.6 0 013.7 3.7L10.7 8.5M9 11.2l-1.2 1.2a2.6 2.6 0 01-3.7-3.7L5.3 7.5"/>'),
  emoji: lineIcon('<circle cx="8" cy="8" r="6.5" fill="none"/><path fill="none" d="M5.2 9.5c1.4 1.8 4.2 1.8 5.6 0"/><circle cx="6" cy="6.5" r=".8" fill="currentColor" stroke="none"/><circle cx="10" cy="6.5" r=".8" fill="currentColor" stroke="none"/>'),
  brush: '<svg viewBox="0 0 16 16" width="16" height="16"><circle class="composer-brush-dot" cx="8" cy="8" r="4.5"/></svg>',
};

/**
 * The widget's settings; `emoji` is the table the emoji pop-up lists. The widget merges object
 * settings into its defaults; `atom` marks a value that must replace its default instead.
 */
export function createEditorConfig(emoji: readonly EmojiCategory[], atom: <T>(value: T) => T): Record<string, unknown> {
  const controls: Record<string, Partial<IControlType>> = {
    font: { list: atom({ ...FONT_LIST }), exec: undefined },
    fontsize: {
      list: Object.fromEntries(FONT_SIZES.map((size) => [String(size), fontSizeLabel(size)])),
      childTemplate: (_editor, key, value) =>
        `<span style="font-size:${key === '20' ? 18 : key === '12' ? 12 : 14}px">${value}</span>`,
    },
    ul: { list: undefined },
    ol: { list: undefined },
    brush: {
      tooltip: 'Colors',
      // Never re-apply the last colour: a click on the icon opens the palettes, as the arrow does.
      exec: () => false,
      popup: (editor: IJodit, _current: unknown, close: () => void) => colorPopup(editor, close),
    } as unknown as Partial<IControlType>,
    emoji: {
      name: 'emoji',
      icon: 'emoji',
      tooltip: 'Insert emoji',
      popup: (editor: IJodit) => emojiPopup(editor, emoji),
    } as unknown as Partial<IControlType>,
  };
  return {
    buttons: TOOLBAR_BUTTONS,
    toolbarAdaptive: false,
    toolbarSticky: false,
    showTooltip: true,
    useNativeTooltip: true,
    enter: 'div',
    askBeforePasteHTML: false,
    askBeforePasteFromWord: false,
    defaultActionOnPaste: 'insert_as_html',
    defaultActionOnPasteFromWord: 'insert_as_html',
    readonly: false,
    showXPathInStatusbar: false,
    showCharsCounter: false,
    showWordsCounter: false,
    minHeight: 0,
    showBrowserColorPicker: false,
    addNewLine: false,
    defaultLineHeight: 1.3,
    cleanHTML: { replaceNBSP: false, fillEmptyParagraph: false, removeEmptyElements: true, denyTags: 'iframe' },
    commandToHotkeys: { openSearchDialog: [], openReplaceDialog: [] },
    style: { whiteSpace: 'pre-wrap', overflowWrap: 'break-word', wordBreak: 'break-word' },
    disablePlugins: ['select', 'select-cells', 'resizer', 'resize-handler', 'resize-cells', 'size', 'search', 'add-new-line', 'powered-by-jodit'],
    allowResizeX: false,
    allowResizeY: false,
    tableAllowCellResize: false,
    tableAllowCellSelection: false,
    hidePoweredByJodit: true,
    tabIndex: 1,
    // getIcon replaces the widget's own icons; extraIcons tells buttons that ours exist.
    getIcon: (name: string) => EDITOR_ICONS[name],
    extraIcons: EDITOR_ICONS,
    link: { noFollowCheckbox: false, openInNewTabCheckbox: false, modeClassName: false, hotkeys: atom([]) },
    controls,
  };
}
