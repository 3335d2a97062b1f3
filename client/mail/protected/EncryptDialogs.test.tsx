import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '../../core/store/store';
import { uiSlice } from '../../core/store/uiSlice';
import { ModalEncryptFile } from './ModalEncryptFile';
import { ModalEncryptPassword } from './ModalEncryptPassword';

afterEach(cleanup);

const details = {
  from: { address: 'alice@velmor.test', name: 'Alice' },
  to: [{ address: 'bob@example.org' }],
  cc: [],
  bcc: [],
  subject: 'Plans',
};

type Kind = 'file' | 'password';

function openDialog(kind: Kind, onSuccess: (values: unknown) => unknown, defaultValues = {}) {
  const store = createAppStore();
  const onCancel = vi.fn();
  const open = kind === 'file' ? uiSlice.actions.modalEncryptFile : uiSlice.actions.modalEncryptPassword;
  store.dispatch(open({ isOpen: true, details, defaultValues, onSuccess, onCancel }));
  render(<Provider store={store}>{kind === 'file' ? <ModalEncryptFile /> : <ModalEncryptPassword />}</Provider>);
  return { onCancel, dialog: () => screen.queryByRole('dialog') };
}

async function send(password: string, hint = '') {
  fireEvent.change(screen.getByPlaceholderText('Enter password'), { target: { value: password } });
  fireEvent.change(screen.getByPlaceholderText('Enter password hint'), { target: { value: hint } });
  await act(async () => {
    fireEvent.click(screen.getByRole('button', { name: 'Send' }));
  });
}

describe('what the send step answers', () => {
  it.each<[string, Kind, () => Promise<unknown>, boolean, string | null]>([
    ['the file went', 'file', () => Promise.resolve(true), false, null],
    ['the file step refused', 'file', () => Promise.resolve(false), true, null],
    ['the file request never arrived', 'file', () => Promise.reject({ status: 'FETCH_ERROR' }), true, 'Submit ops are rate limited'],
    ['the file captcha was refused', 'file', () => Promise.reject({ status: 400, data: { error: 'Invalid captcha token' } }), true, 'Captcha is not passed'],
    ['the file send failed otherwise', 'file', () => Promise.reject(new Error('zip')), true, 'Sending failed. Try again.'],
    ['the message went', 'password', () => Promise.resolve(true), false, null],
    ['the message step refused', 'password', () => Promise.resolve(false), true, null],
    ['the message send failed', 'password', () => Promise.reject(new Error('down')), false, null],
  ])('%s', async (_case, kind, answer, staysOpen, failure) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const onSuccess = vi.fn((_values: unknown) => answer());
    const { dialog } = openDialog(kind, onSuccess);
    await send('secret', 'a clue');
    await waitFor(() => expect(onSuccess).toHaveBeenCalledOnce());
    expect(onSuccess.mock.calls[0][0]).toMatchObject({ password: 'secret', hint: 'a clue' });
    await waitFor(() => expect(Boolean(dialog())).toBe(staysOpen));
    if (staysOpen) expect(screen.getByPlaceholderText<HTMLInputElement>('Enter password').value).toBe('secret');
    if (failure) expect(screen.getByRole('alert').textContent).toBe(failure);
  });
});

describe('the password dialog', () => {
  it('passes the expiry it was given as an instant with seconds and offset', async () => {
    const onSuccess = vi.fn((_values: unknown) => Promise.resolve(true));
    openDialog('password', onSuccess, { expiration: '2030-05-01T12:15:00Z' });
    await send('secret');
    await waitFor(() => expect(onSuccess).toHaveBeenCalledOnce());
    const { expiration } = onSuccess.mock.calls[0][0] as { expiration: string };
    expect(expiration).toMatch(/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:00[+-]\d{2}:\d{2}$/);
    expect(Date.parse(expiration)).toBe(Date.parse('2030-05-01T12:15:00Z'));
  });

  it.each<[string, string, string]>([
    ['empty', '', 'Password cannot be empty'],
    ['too long', 'x'.repeat(101), 'Use up to 100 symbols'],
  ])('refuses an %s password without sending', async (_case, password, message) => {
    const onSuccess = vi.fn();
    openDialog('password', onSuccess);
    await send(password);
    expect((await screen.findByRole('alert')).textContent).toBe(message);
    expect(onSuccess).not.toHaveBeenCalled();
  });

  it('"Back to edit" hands back what was typed, expiry included, and closes', async () => {
    const { onCancel, dialog } = openDialog('password', vi.fn(), { password: 'kept', hint: 'old', expiration: '2030-05-01T12:15:00Z' });
    fireEvent.click(screen.getByRole('button', { name: 'Back to edit' }));
    expect(onCancel).toHaveBeenCalledWith({ password: 'kept', hint: 'old', expiration: expect.stringMatching(/:00[+-]\d{2}:\d{2}$/) });
    expect(Date.parse(onCancel.mock.calls[0][0].expiration)).toBe(Date.parse('2030-05-01T12:15:00Z'));
    expect(dialog()).toBeNull();
  });
});
