import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ActionForm } from './ActionForm';

const input = () => screen.getByRole('textbox') as HTMLInputElement;

describe('ActionForm', () => {
  afterEach(cleanup);

  it('shows the schema error, then the error the handler throws, and stays open', async () => {
    const onSubmit = vi.fn(async (value: string) => {
      if (value === 'Inbox') throw new Error('This folder already exists');
    });
    const onBack = vi.fn();
    render(<ActionForm onSubmit={onSubmit} onBack={onBack} buttonTitle="Create" />);
    fireEvent.click(screen.getByRole('button', { name: 'Create' }));
    expect(await screen.findByText('This field cannot be empty')).toBeTruthy();
    expect(onSubmit).not.toHaveBeenCalled();

    fireEvent.change(input(), { target: { value: 'Inbox' } });
    fireEvent.click(screen.getByRole('button', { name: 'Create' }));
    expect(await screen.findByText('This folder already exists')).toBeTruthy();
    expect(onBack).not.toHaveBeenCalled();
  });

  it('submits on Enter anywhere in the page, reads "Done", then goes back after a second', async () => {
    const onSubmit = vi.fn();
    const onBack = vi.fn();
    render(<ActionForm onSubmit={onSubmit} onBack={onBack} defaultValue="Work" />);
    expect(input().value).toBe('Work');
    fireEvent.change(input(), { target: { value: 'Projects' } });
    fireEvent.keyDown(document.body, { key: 'Enter' });
    await waitFor(() => expect(onSubmit).toHaveBeenCalledWith('Projects'));
    expect(await screen.findByText('Done')).toBeTruthy();
    expect(onBack).not.toHaveBeenCalled();
    await waitFor(() => expect(onBack).toHaveBeenCalledTimes(1), { timeout: 2000 });
    // a pre-filled form keeps the value it submitted
    expect(input().value).toBe('Projects');
  });
});
