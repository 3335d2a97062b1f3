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

const ICONS: Record<string, string> = {
  emoji:
    '<svg viewBox="0 0 16 16" width="16" height="16"><circle cx="8" cy="8" r="6.5" fill="none" stroke="currentColor"/><circle cx="6" cy="6.5" r=".8"/><circle cx="10" cy="6.5" r=".8"/><path d="M5.2 9.5c1.4 1.8 4.2 1.8 5.6 0" fill="none" stroke="currentColor"/></svg>',
  'velmor-caret': '<svg viewBox="0 0 8 8" width="8" height="8"><path d="M1 2.5h6L4 6z"/></svg>',
};

/** The widget's settings; `emoji` is the table the emoji pop-up lists. */
export function createEditorConfig(emoji: readonly EmojiCategory[]): Record<string, unknown> {
  const controls: Record<string, Partial<IControlType>> = {
    font: { list: FONT_LIST, exec: undefined },
    fontsize: {
      list: Object.fromEntries(FONT_SIZES.map((size) => [String(size), fontSizeLabel(size)])),
      childTemplate: (_editor, key, value) =>
        `<span style="font-size:${key === '20' ? 18 : key === '12' ? 12 : 14}px">${value}</span>`,
    },
    ul: { list: undefined },
    ol: { list: undefined },
    brush: {
      tooltip: 'Colors',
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
    extraIcons: ICONS,
    link: { noFollowCheckbox: false, openInNewTabCheckbox: false, hotkeys: [] },
    controls,
  };
}
