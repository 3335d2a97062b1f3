import { yupResolver } from '@hookform/resolvers/yup';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useForm, type Resolver, type UseFormReturn } from 'react-hook-form';
import { Provider } from 'react-redux';
import { toast } from 'react-toastify';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppStore, type AppStore } from '../core/store/store';
import { userSlice } from '../core/store/userSlice';
import { ComposerEncryption } from './ComposerEncryption';
import { ComposerSchema } from './composerSchema';
import { COMPOSER_ERRORS, type ComposerValues } from './composerValues';

vi.mock('react-toastify', () => ({ toast: Object.assign(vi.fn(), { error: vi.fn() }) }));

const resolver = yupResolver(ComposerSchema as never) as unknown as Resolver<ComposerValues>;
const FILE = { id: 'f', filename: 'a.txt', size: 1, content: 'data:text/plain;base64,QQ==', contentDisposition: 'attachment' as const, contentType: 'text/plain' };

function renderChooser(values: ComposerValues, { isSecure = false } = {}) {
  const store: AppStore = createAppStore();
  if (isSecure) store.dispatch(userSlice.actions.setPassword('pw'));
  const holder: { form?: UseFormReturn<ComposerValues> } = {};
  function Harness() {
    const form = useForm<ComposerValues>({
      mode: 'all',
      resolver,
      defaultValues: { from: { address: 'me@velmor.test' }, to: [], cc: [], bcc: [], attachments: [], encryption: null, ...values },
    });
    holder.form = form;
    return <ComposerEncryption form={form} />;
  }
  render(
    <Provider store={store}>
      <Harness />
    </Provider>,
  );
  const choose = async (title: string) => {
    fireEvent.click(screen.getByRole('button', { expanded: false }));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: title })));
  };
  return { store, form: () => holder.form as UseFormReturn<ComposerValues>, choose };
}

const addressErrors = (form: UseFormReturn<ComposerValues>) =>
  (['to', 'cc', 'bcc'] as const).flatMap((field) =>
    (form.getValues(field) ?? []).flatMap((_, index) => {
      const message = form.getFieldState(`${field}.${index}.address`).error?.message;
      return message ? [`${field}.${index} ${message}`] : [];
    }),
  );

beforeEach(() => vi.clearAllMocks());
afterEach(cleanup);

describe('protection chooser', () => {
  it('shows "Encryption" until an option is chosen, then that option, marked in the menu', async () => {
    const { form, choose } = renderChooser({ to: [{ address: 'a@x.org' }] });
    expect(screen.getByRole('button', { expanded: false }).textContent).toBe('Encryption');
    await choose('Encrypt as file');
    expect(form().getValues('encryption')).toBe('file');
    expect(screen.getByRole('button', { expanded: false }).textContent).toBe('Encrypt as file');
    fireEvent.click(screen.getByRole('button', { expanded: false }));
    expect(screen.getAllByRole('button', { pressed: true }).map((button) => button.textContent)).toEqual(['Encrypt as file']);
    expect(screen.getAllByRole('button', { pressed: false }).map((button) => button.textContent)).toEqual([
      'Encrypt by password',
      'Velmor encryption',
      'Standard encryption',
    ]);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Standard encryption' })));
    expect(form().getValues('encryption')).toBeNull();
  });

  it('refuses password protection while files are attached, and shakes the list', async () => {
    const { form, choose } = renderChooser({ to: [{ address: 'a@x.org' }], attachments: [FILE] });
    await choose('Encrypt by password');
    expect(form().getValues('encryption')).toBeNull();
    expect(form().getValues('isShakingAttachments')).toBe(true);
    expect(toast.error).toHaveBeenCalledWith(COMPOSER_ERRORS.ATTACHMENTS.PASSWORD, {});
  });

  it('re-checks the recipients: an empty To is fine under password protection only', async () => {
    const { form, choose } = renderChooser({});
    await choose('Encrypt by password');
    expect(form().getValues('encryption')).toBe('password');
    expect(form().getFieldState('to').error).toBeUndefined();
    await choose('Standard encryption');
    expect(form().getFieldState('to').error?.message).toBe(COMPOSER_ERRORS.ENCRYPTED.TO);
  });

  it('blocks Velmor encryption for outside recipients and marks each of them, after the re-check', async () => {
    const { store, form, choose } = renderChooser({
      to: [{ address: 'a@x.org' }, { address: 'b@velmor.test' }],
      cc: [{ address: 'c@y.org' }],
      encryption: 'password',
    });
    await choose('Velmor encryption');
    expect(form().getValues('encryption')).toBeNull();
    expect(form().getValues('focus')).toBe(true);
    expect(addressErrors(form())).toEqual(['to.0 a@x.org', 'cc.0 c@y.org']);
    expect(toast.error).toHaveBeenCalledWith(COMPOSER_ERRORS.ENCRYPTED.PASSWORD);
    expect(store.getState().ui.modals.password.isOpen).toBe(false);
  });

  it('asks for the account password outside secure mode and sets the option once it is given', async () => {
    const { store, form, choose } = renderChooser({ to: [{ address: 'b@velmor.test' }] });
    await choose('Velmor encryption');
    const prompt = store.getState().ui.modals.password;
    expect(prompt).toMatchObject({
      isOpen: true,
      title: 'Enter your password',
      description: 'To send Velmor encrypted emails, you need to enable secure mode by entering the password for your account.',
      width: 510,
    });
    expect(form().getValues('encryption')).toBeNull();
    await act(async () => void prompt.onSuccess?.('pw'));
    expect(form().getValues('encryption')).toBe('a2a');
    expect(toast).toHaveBeenCalledWith('Secure mode is enabled', expect.objectContaining({ theme: 'dark', closeButton: false }));
    expect(screen.getByRole('button', { expanded: false }).className).toContain('composer-encryption-active');
  });

  it('sets Velmor encryption at once in secure mode', async () => {
    const { store, form, choose } = renderChooser({ to: [{ address: 'b@velmor.test' }] }, { isSecure: true });
    await choose('Velmor encryption');
    expect(form().getValues('encryption')).toBe('a2a');
    expect(store.getState().ui.modals.password.isOpen).toBe(false);
  });
});
