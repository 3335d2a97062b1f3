import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { CodeInput } from './CodeInput';

function Harness({ initial = '' }: { initial?: string }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <CodeInput label="Code" value={value} onChange={setValue} />
      <output>{value}</output>
    </>
  );
}

const cells = () => screen.getAllByRole('textbox') as HTMLInputElement[];
const value = () => screen.getByRole('status').textContent;

describe('CodeInput', () => {
  afterEach(cleanup);

  it('is a labelled group of six numeric cells, the first offering the one-time code', () => {
    render(<Harness />);
    expect(screen.getByRole('group', { name: 'Code' })).toBeTruthy();
    expect(cells()).toHaveLength(6);
    expect(cells().every((cell) => cell.inputMode === 'numeric')).toBe(true);
    expect(cells()[0].autocomplete).toBe('one-time-code');
  });

  it('fills every cell from a pasted code wherever it lands', () => {
    render(<Harness initial="9" />);
    act(() => {
      fireEvent.paste(cells()[3], { clipboardData: { getData: () => ' 123 456 ' } });
    });
    expect(value()).toBe('123456');
    expect(cells().map((cell) => cell.value)).toEqual(['1', '2', '3', '4', '5', '6']);
    expect(document.activeElement).toBe(cells()[5]);
  });

  it('ignores letters, moves on after a digit and back on backspace', () => {
    render(<Harness />);
    fireEvent.change(cells()[0], { target: { value: 'a' } });
    expect(value()).toBe('');
    fireEvent.change(cells()[0], { target: { value: '4' } });
    fireEvent.change(cells()[1], { target: { value: '2' } });
    expect(value()).toBe('42');
    expect(document.activeElement).toBe(cells()[2]);
    fireEvent.keyDown(cells()[2], { key: 'Backspace' });
    expect(value()).toBe('4');
    expect(document.activeElement).toBe(cells()[1]);
  });

  it('moves on when a digit is typed over the same digit', () => {
    render(<Harness initial="000000" />);
    fireEvent.keyDown(cells()[0], { key: '5' });
    fireEvent.keyDown(cells()[1], { key: '0' });
    expect(document.activeElement).toBe(cells()[2]);
    fireEvent.keyDown(cells()[2], { key: '7' });
    expect(value()).toBe('507000');
  });
});
