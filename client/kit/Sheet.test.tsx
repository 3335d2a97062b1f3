import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Sheet } from './Sheet';

function renderSheet(level?: number) {
  const onClose = vi.fn();
  render(
    <Sheet title="Move to folder" level={level} onClose={onClose}>
      <button type="button">Inbox</button>
    </Sheet>,
  );
  return { onClose, dialog: screen.getByRole('dialog', { name: 'Move to folder' }) };
}

describe('Sheet', () => {
  afterEach(cleanup);

  it.each([
    ['a press on the backdrop', (dialog: HTMLElement) => fireEvent.mouseDown(dialog.parentElement!), 1],
    ['Escape', () => fireEvent.keyDown(document, { key: 'Escape' }), 1],
    ['a press inside the panel', () => fireEvent.mouseDown(screen.getByRole('button', { name: 'Inbox' })), 0],
  ])('%s closes it only when outside the panel', (_name, act, calls) => {
    const { onClose, dialog } = renderSheet();
    act(dialog);
    expect(onClose).toHaveBeenCalledTimes(calls);
  });

  it('stacks a higher level above a lower one', () => {
    const { dialog } = renderSheet(24);
    expect(dialog.parentElement!.style.zIndex).toBe('24');
    // rendered into the body, out of any ancestor's stacking context
    expect(dialog.parentElement!.parentElement).toBe(document.body);
  });

  it('Escape closes only the sheet opened last', () => {
    const outer = vi.fn();
    const inner = vi.fn();
    render(
      <>
        <Sheet title="Delete folder" onClose={outer}>
          <p>Choose what to do with emails inside</p>
        </Sheet>
        <Sheet title="Move to folder" level={24} onClose={inner}>
          <p>Inbox</p>
        </Sheet>
      </>,
    );
    fireEvent.keyDown(document, { key: 'Escape' });
    expect([outer.mock.calls.length, inner.mock.calls.length]).toEqual([0, 1]);
  });
});
