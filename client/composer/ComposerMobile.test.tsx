import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Provider } from 'react-redux';
import { MemoryRouter } from 'react-router';
import { toast } from 'react-toastify';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { composerSlice } from '../core/store/composerSlice';
import { createAppStore } from '../core/store/store';
import { sendPlain } from './composerRequests';
import { ComposerMobileSheet } from './ComposerMobile';
import type { ComposerValues } from './composerValues';

vi.mock('../core/device', () => ({ isMobile: true }));
// The editor widget needs a real browser; the form is what matters here.
vi.mock('./ComposerEditor', () => ({ ComposerEditor: () => <div data-testid="composer-editor" /> }));
vi.mock('./composerRequests', () => ({
  sendPlain: vi.fn(),
  saveDraft: vi.fn(() => new Promise(() => {})),
  deleteDraft: vi.fn(),
  refreshSelectedList: vi.fn(),
}));
vi.mock('react-toastify', () => ({ toast: Object.assign(vi.fn(), { error: vi.fn() }) }));

const ME = { address: 'me@velmor.test', name: 'Me' };
const REPLY: ComposerValues = {
  from: ME,
  to: [{ address: 'ann@velmor.test', name: 'Ann' }],
  subject: 'Plans',
  reference: { action: 'reply', mailbox: 'inbox', id: 3 },
  isMobileInline: true,
};

function renderPhoneComposer(values: ComposerValues | undefined) {
  const store = createAppStore();
  store.dispatch(composerSlice.actions.createComposer(values as Record<string, unknown> | undefined));
  const onSuccess = vi.fn();
  store.dispatch(composerSlice.actions.setSuccess(onSuccess));
  const entry = store.getState().composer.composers[0];
  const onClose = vi.fn(() => store.dispatch(composerSlice.actions.setComposers([])));
  render(
    <Provider store={store}>
      <MemoryRouter>
        <ComposerMobileSheet entry={entry} onClose={onClose} />
      </MemoryRouter>
    </Provider>,
  );
  return { store, onSuccess, onClose };
}

/** Which rows the phone composer shows. */
const rows = () => ({
  subject: screen.queryByLabelText('Subject') !== null,
  attach: screen.queryAllByRole('button', { name: 'Attachment' }).length,
  encrypt: screen.queryByRole('button', { name: 'Encrypt' }) !== null,
  links: screen.queryByRole('button', { name: 'Cc' }) !== null,
  send: screen.queryByRole('button', { name: 'Send message' }) !== null,
});

beforeEach(() => vi.clearAllMocks());
afterEach(cleanup);

describe('phone composer', () => {
  it.each<[string, ComposerValues | undefined, ReturnType<typeof rows>]>([
    ['a new message: subject with its attach button', undefined, { subject: true, attach: 1, encrypt: true, links: true, send: true }],
    ['a reply: no subject, an attach button of its own', REPLY, { subject: false, attach: 1, encrypt: true, links: true, send: true }],
    [
      'an answer to encrypted content: no protection, no links, no files',
      { ...REPLY, isEncryptedContent: true, key: 'k' },
      { subject: false, attach: 0, encrypt: false, links: false, send: true },
    ],
    ['a draft still loading: no send icon and no attach button yet', { id: 'c1', isLoading: true }, { subject: true, attach: 0, encrypt: true, links: true, send: false }],
  ])('%s', (_case, values, expected) => {
    renderPhoneComposer(values);
    expect(rows()).toEqual(expected);
  });

  it('sends a reply, hands the result to the installed callback, closes, and shows no toast of its own', async () => {
    vi.mocked(sendPlain).mockResolvedValue({ id: 9, mailbox: 'sent' });
    const { store, onSuccess, onClose } = renderPhoneComposer(REPLY);
    expect(screen.getByText('Plans')).toBeTruthy();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Send message' })));
    await waitFor(() => expect(onSuccess).toHaveBeenCalledWith({ id: 9, mailbox: 'sent' }));
    expect(vi.mocked(sendPlain).mock.calls[0][1]).toMatchObject({ to: [{ address: 'ann@velmor.test' }], reference: REPLY.reference });
    expect(onClose).toHaveBeenCalled();
    expect(store.getState().composer.composers).toEqual([]);
    expect(toast).not.toHaveBeenCalled();
  });
});
