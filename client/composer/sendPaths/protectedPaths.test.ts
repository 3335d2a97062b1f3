import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { UseFormReturn } from 'react-hook-form';
import { toast } from 'react-toastify';
import { decryptAES256P } from '../../crypto/passwordMessage';
import type { OutgoingMessage, PasswordMessageBody } from '../../core/records';
import type { RootState } from '../../core/store/store';
import { uiSlice } from '../../core/store/uiSlice';
import { sendPasswordMessage, sendPlain } from '../composerRequests';
import { COMPOSER_ERRORS, type ComposerValues } from '../composerValues';
import { sendFileMessage } from './filePath';
import { sendPasswordProtected } from './passwordPath';
import type { SendContext } from './sendContext';

vi.mock('../composerRequests', () => ({ sendPasswordMessage: vi.fn(), sendPlain: vi.fn() }));
vi.mock('react-toastify', () => ({ toast: { error: vi.fn() } }));

const SENT = { id: 7, mailbox: 'sent' };
const EXPIRY = '2027-01-12T10:30:00+01:00';

/** Just enough of a form to watch what the paths set on it. */
function fakeForm(initial: ComposerValues) {
  const values: Record<string, unknown> = { ...initial };
  const errors: Record<string, unknown> = {};
  const form = {
    getValues: (name?: string) => (name ? values[name] : values),
    setValue: (name: string, value: unknown) => {
      values[name] = value;
    },
    setError: (name: string, error: unknown) => {
      errors[name] = error;
    },
  };
  return { form: form as unknown as UseFormReturn<ComposerValues>, values, errors };
}

function setUp(initial: ComposerValues) {
  const { form, values, errors } = fakeForm(initial);
  const steps: string[] = [];
  const dispatch = vi.fn();
  const context: SendContext = {
    dispatch: dispatch as unknown as SendContext['dispatch'],
    getState: () => ({ user: { data: { timezone: 'Europe/Berlin' } } }) as unknown as RootState,
    form,
    placement: {},
    onClose: () => steps.push('close'),
    onComplete: async (result) => void steps.push(`complete ${JSON.stringify(result)}`),
    deleteReplacedDraft: async () => void steps.push('delete draft'),
    cleanUp: () => void steps.push('clean up'),
    openLinkToast: (text) => void steps.push(`toast ${text}`),
  };
  const opened = () => dispatch.mock.calls.map(([action]) => action);
  return { context, values, errors, steps, opened };
}

const body = (changes: Partial<OutgoingMessage> = {}): OutgoingMessage => ({
  from: { address: 'me@velmor.test', name: '' },
  html: '<p>hello</p>',
  attachments: [],
  subject: '',
  captcha: 'token',
  to: [{ address: 'out@x.org', name: 'out@x.org' }],
  cc: [],
  bcc: [],
  ...changes,
});

const INLINE = { cid: 'c', filename: 'image.png', content: 'QUJD', contentDisposition: 'inline' as const, contentType: 'image/png', size: 3 };

beforeEach(() => vi.clearAllMocks());
afterEach(() => vi.useRealTimers());

describe('password path', () => {
  it('opens the dialog with the stored values and the details, and sends on its confirmation', async () => {
    const { context, steps, opened } = setUp({});
    const values: ComposerValues = { captcha: 'token', toast: false, encryptionValues: { password: 'old', hint: 'h' } };
    await sendPasswordProtected(context, values, body());

    const [action] = opened();
    expect(action.type).toBe(uiSlice.actions.modalEncryptPassword.type);
    expect(action.payload).toMatchObject({
      isOpen: true,
      defaultValues: { password: 'old', hint: 'h', expiration: '' },
      details: { from: { address: 'me@velmor.test' }, to: [{ address: 'out@x.org' }], cc: [], bcc: [], subject: 'No subject' },
    });
    expect(sendPasswordMessage).not.toHaveBeenCalled();

    vi.mocked(sendPasswordMessage).mockResolvedValue(SENT);
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-12-15T09:00:00Z'));
    expect(await action.payload.onSuccess({ password: 'pw', hint: 'cat', expiration: EXPIRY })).toBe(true);
    const sent = vi.mocked(sendPasswordMessage).mock.calls[0][1] as PasswordMessageBody;
    expect(sent).toMatchObject({ expiredAt: EXPIRY, hint: 'cat', html: ['<p>hello</p>'], attachments: [], captcha: 'token' });
    // sent at 09:00 UTC from an account in Berlin
    expect(sent.date).toBe('2026-12-15T10:00:00+01:00');
    const { text, ...content } = sent;
    expect(JSON.parse(await decryptAES256P(text, 'pw'))).toEqual(content);
    // the confirmation shows whatever `toast` says
    expect(steps).toEqual([`complete ${JSON.stringify(SENT)}`, 'delete draft', 'clean up', 'toast Message sent securely']);
  });

  it('without a recipient marks To, still opens the dialog, and its confirmation refuses and keeps the values', async () => {
    const { context, values, errors, opened } = setUp({});
    await sendPasswordProtected(context, {}, body({ to: undefined }));
    expect(errors.to).toEqual({ type: 'empty', message: COMPOSER_ERRORS.ENCRYPTED.TO });
    expect(toast.error).toHaveBeenCalledWith(COMPOSER_ERRORS.ENCRYPTED.TO, { toastId: 'uniq' });
    const typed = { password: 'pw', hint: 'cat', expiration: EXPIRY };
    expect(await opened()[0].payload.onSuccess(typed)).toBe(false);
    expect(values.encryptionValues).toEqual(typed);
    expect(sendPasswordMessage).not.toHaveBeenCalled();
  });

  it('a failed send is only logged and lets the dialog close; the composer stays', async () => {
    const { context, steps, opened } = setUp({});
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await sendPasswordProtected(context, {}, body());
    vi.mocked(sendPasswordMessage).mockRejectedValue({ status: 500 });
    expect(await opened()[0].payload.onSuccess({ password: 'pw', hint: '', expiration: EXPIRY })).toBe(true);
    expect(steps).toEqual([]);
  });

  it('refuses any attachment, an inline image included, and shakes the list for a second', async () => {
    vi.useFakeTimers();
    const { context, values, opened } = setUp({});
    await sendPasswordProtected(context, {}, body({ attachments: [INLINE] }));
    expect(toast.error).toHaveBeenCalledWith(COMPOSER_ERRORS.ATTACHMENTS.PASSWORD, {});
    expect(opened()).toEqual([]);
    expect(values.isShakingAttachments).toBe(true);
    vi.advanceTimersByTime(999);
    expect(values.isShakingAttachments).toBe(true);
    vi.advanceTimersByTime(1);
    expect(values.isShakingAttachments).toBe(false);
  });

  it('a cancelled dialog leaves its values for the next attempt', async () => {
    const { context, values, opened } = setUp({});
    await sendPasswordProtected(context, {}, body());
    opened()[0].payload.onCancel({ password: 'p', hint: 'h', expiration: EXPIRY });
    expect(values.encryptionValues).toEqual({ password: 'p', hint: 'h', expiration: EXPIRY });
  });
});

describe('file path', () => {
  const attachment = { filename: 'a.txt', content: 'QUJD', contentDisposition: 'attachment' as const, contentType: 'text/plain', size: 3 };

  it('sends the archive as the only attachment under a notice naming the sender and the hint', async () => {
    const { context, steps, opened } = setUp({});
    await sendFileMessage(context, { toast: false }, body({ attachments: [INLINE, attachment] }));
    const [action] = opened();
    expect(action.type).toBe(uiSlice.actions.modalEncryptFile.type);
    expect(action.payload.defaultValues).toEqual({ password: '', hint: '' });

    vi.mocked(sendPlain).mockResolvedValue(SENT);
    expect(await action.payload.onSuccess({ password: 'pw', hint: 'Uncle Ben' })).toBe(true);
    const sent = vi.mocked(sendPlain).mock.calls[0][1];
    expect(sent.encryptionType).toBe('file');
    expect(sent.attachments).toEqual([{ filename: 'Encrypted file.zip', content: expect.stringMatching(/^UEsDB/), contentDisposition: 'attachment' }]);
    // no name: the address stands in
    expect(sent.html).toContain('mailto:me@velmor.test');
    expect(sent.html).toContain('Uncle Ben');
    expect(steps).toEqual([`complete ${JSON.stringify(SENT)}`, 'delete draft', 'clean up', 'toast Message sent']);
  });

  it('lets a failed request reach the dialog and refuses without a recipient', async () => {
    const { context, values, steps, opened } = setUp({});
    await sendFileMessage(context, {}, body());
    vi.mocked(sendPlain).mockRejectedValue({ status: 'FETCH_ERROR' });
    await expect(opened()[0].payload.onSuccess({ password: 'pw', hint: '' })).rejects.toEqual({ status: 'FETCH_ERROR' });
    expect(steps).toEqual([]);

    const empty = setUp({});
    await sendFileMessage(empty.context, {}, body({ to: undefined }));
    expect(await empty.opened()[0].payload.onSuccess({ password: 'pw', hint: 'h' })).toBe(false);
    expect(empty.values.encryptionValues).toEqual({ password: 'pw', hint: 'h' });
    expect(values.encryptionValues).toBeUndefined();
  });
});

describe('file path on a phone', () => {
  it.each([
    ['a password set when the protection was chosen sends at once', { password: 'pw', hint: 'cat' }, true],
    ['without a stored password the dialog asks for it', { hint: 'cat' }, false],
  ])('%s', async (_case, encryptionValues, sendsAtOnce) => {
    const { context, steps, opened } = setUp({});
    vi.mocked(sendPlain).mockResolvedValue(SENT);
    await sendFileMessage({ ...context, isMobile: true }, { encryptionValues }, body());
    expect(opened().map((action) => action.type)).toEqual(sendsAtOnce ? [] : [uiSlice.actions.modalEncryptFile.type]);
    expect(vi.mocked(sendPlain).mock.calls.length).toBe(sendsAtOnce ? 1 : 0);
    if (sendsAtOnce) {
      expect(vi.mocked(sendPlain).mock.calls[0][1].html).toContain('cat');
      expect(steps).toEqual([`complete ${JSON.stringify(SENT)}`, 'delete draft', 'clean up', 'toast Message sent']);
    }
  });

  it('a failed immediate send reaches the caller, which reports it', async () => {
    const { context, steps } = setUp({});
    vi.mocked(sendPlain).mockRejectedValue({ status: 'FETCH_ERROR' });
    await expect(sendFileMessage({ ...context, isMobile: true }, { encryptionValues: { password: 'pw' } }, body())).rejects.toEqual({ status: 'FETCH_ERROR' });
    expect(steps).toEqual([]);
  });
});
