import { yupResolver } from '@hookform/resolvers/yup';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useForm, type Resolver, type UseFormReturn } from 'react-hook-form';
import { Provider } from 'react-redux';
import { toast } from 'react-toastify';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppStore, type AppStore } from '../core/store/store';
import { userSlice } from '../core/store/userSlice';
import { ComposerEncryption } from './ComposerEncryption';
import { ComposerEncryptionMobile } from './ComposerEncryptionMobile';
import { ComposerSchema } from './composerSchema';
import { COMPOSER_ERRORS, type ComposerValues } from './composerValues';

vi.mock('react-toastify', () => ({ toast: Object.assign(vi.fn(), { error: vi.fn() }) }));

const resolver = yupResolver(ComposerSchema as never) as unknown as Resolver<ComposerValues>;
const FILE = { id: 'f', filename: 'a.txt', size: 1, content: 'data:text/plain;base64,QQ==', contentDisposition: 'attachment' as const, contentType: 'text/plain' };

function renderChooser(values: ComposerValues, { isSecure = false, Chooser = ComposerEncryption } = {}) {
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
    return <Chooser form={form} />;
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
    expect(toast.error).toHaveBeenCalledWith(COMPOSER_ERRORS.ENCRYPTED.PASSWORD, {});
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

describe('protection chooser on a phone', () => {
  const STORED = { password: 'kept', hint: 'old hint', expiration: '2027-01-12T10:30:00+01:00' };

  async function choosePhone(values: ComposerValues, title: string) {
    const rendered = renderChooser({ encryptionValues: STORED, ...values }, { Chooser: ComposerEncryptionMobile });
    expect(screen.getByRole('button', { name: 'Encrypt' }).textContent).toBe('Encrypt:Standard encryption');
    fireEvent.click(screen.getByRole('button', { name: 'Encrypt' }));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: title })));
    expect(screen.queryByRole('dialog', { name: 'Choose encryption type' })).toBeNull();
    return rendered;
  }

  it.each([
    ['Encrypt by password', 'password', 'encryptPassword', { password: 'kept', hint: 'old hint', expiration: STORED.expiration }],
    ['Encrypt as file', 'file', 'encryptFile', { password: 'kept', hint: 'old hint' }],
  ] as const)('"%s" asks for its values at once and is set only when they are confirmed', async (title, key, modal, defaults) => {
    const { store, form } = await choosePhone({ to: [{ address: 'a@x.org' }] }, title);
    const entry = store.getState().ui.modals[modal];
    expect(entry).toMatchObject({ isOpen: true, defaultValues: defaults, details: { to: [{ address: 'a@x.org' }], subject: 'No subject' } });
    expect(form().getValues('encryption')).toBeNull();

    // a cancel keeps what was typed, nothing more
    act(() => entry.onCancel?.({ password: 'typed', hint: '', expiration: '' }));
    expect(form().getValues('encryption')).toBeNull();
    expect(form().getValues('encryptionValues')?.password).toBe('typed');

    await act(async () => void (await entry.onSuccess?.({ password: 'new', hint: 'clue', expiration: STORED.expiration })));
    expect(form().getValues('encryption')).toBe(key);
    expect(form().getValues('encryptionValues')).toMatchObject({ password: 'new', hint: 'clue' });
    expect(screen.getByRole('button', { name: 'Encrypt' }).textContent).toBe(`Encrypt:${title}`);
    expect(toast.error).not.toHaveBeenCalled();
  });

  it('without a recipient says so at the top centre, marks To and still asks; the confirmation says it again', async () => {
    const { store, form } = await choosePhone({}, 'Encrypt by password');
    const toTop = [COMPOSER_ERRORS.ENCRYPTED.TO, { position: 'top-center', toastId: 'uniq' }];
    expect(toast.error).toHaveBeenCalledWith(...toTop);
    expect(form().getFieldState('to').error).toMatchObject({ type: 'empty', message: COMPOSER_ERRORS.ENCRYPTED.TO });
    const entry = store.getState().ui.modals.encryptPassword;
    expect(entry.isOpen).toBe(true);
    await act(async () => void (await entry.onSuccess?.({ password: 'new', hint: '', expiration: '' })));
    expect(form().getValues('encryption')).toBe('password');
    expect(vi.mocked(toast.error).mock.calls).toEqual([toTop, toTop]);
    expect(form().getFieldState('to').error?.type).toBe('empty');
  });

  it('refuses password protection while files are attached, at the top centre, without asking', async () => {
    const { store, form } = await choosePhone({ to: [{ address: 'a@x.org' }], attachments: [FILE] }, 'Encrypt by password');
    expect(toast.error).toHaveBeenCalledWith(COMPOSER_ERRORS.ATTACHMENTS.PASSWORD, { position: 'top-center' });
    expect(store.getState().ui.modals.encryptPassword.isOpen).toBe(false);
    expect(form().getValues('encryption')).toBeNull();
  });
});
