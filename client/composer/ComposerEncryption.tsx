import { useState, type ComponentType } from 'react';
import { useWatch, type UseFormReturn } from 'react-hook-form';
import { toast, type ToastOptions } from 'react-toastify';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { uiSlice, type EncryptPasswordValues } from '../core/store/uiSlice';
import { Popover } from '../kit/Popover';
import { Tooltip } from '../kit/Tooltip';
import { ArrowDownIcon, CheckIcon, FileLockIcon, InfoIcon, KeyIcon, LockIcon, ShieldIcon } from '../mail/icons';
import { COMPOSER_ERRORS, type ComposerEncryption as Protection, type ComposerValues } from './composerValues';
import { COMPOSER_ENCRYPTION_DEFAULT_OPTION, COMPOSER_ENCRYPTION_OPTIONS, optionOf, SECURE_SEND_PROMPT } from './encryptionOptions';
import { markEmptyTo, markRecipients, outsideServiceMarks, refuseAttachments, setEncryption } from './protectionRules';
import { dialogDetails } from './sendPaths/sendContext';
import './composerEncryption.css';

const OPTION_ICONS: Record<string, ComponentType<{ size?: number }>> = {
  password: KeyIcon,
  file: FileLockIcon,
  a2a: ShieldIcon,
  none: LockIcon,
};
export const iconOf = (key: Protection | undefined) => OPTION_ICONS[key ?? 'none'];

/** Toasts of the phone composer show at the top centre. */
export const PHONE_TOAST_PLACEMENT: ToastOptions = { position: 'top-center' };

/**
 * What choosing an option does; the menu is already closed. On phones, "password" and "file" ask for
 * their values at once and are set only once the dialog confirms.
 */
export function useChooseEncryption(form: UseFormReturn<ComposerValues>, { isMobile = false } = {}) {
  const dispatch = useAppDispatch();
  const isSecure = useAppSelector((state) => state.user.password !== null);
  const placement = isMobile ? PHONE_TOAST_PLACEMENT : {};

  const chooseA2a = async () => {
    const marks = outsideServiceMarks(form.getValues());
    if (marks.length > 0) {
      form.setValue('focus', true);
      await setEncryption(form, null);
      markRecipients(form, marks);
      toast.error(COMPOSER_ERRORS.ENCRYPTED.PASSWORD, placement);
      return;
    }
    if (isSecure) {
      await setEncryption(form, 'a2a');
      return;
    }
    dispatch(
      uiSlice.actions.verifyPassword({
        ...SECURE_SEND_PROMPT,
        onSuccess: () => {
          void setEncryption(form, 'a2a');
          toast('Secure mode is enabled', { theme: 'dark', position: 'top-center', closeButton: false });
        },
      }),
    );
  };

  const askValues = (key: 'password' | 'file') => {
    const checkTo = () => {
      if ((form.getValues('to')?.length ?? 0) === 0) markEmptyTo(form, placement);
    };
    checkTo();
    const keep = (typed: Partial<EncryptPasswordValues>) => form.setValue('encryptionValues', { ...form.getValues('encryptionValues'), ...typed });
    const confirm = async (typed: Partial<EncryptPasswordValues>) => {
      keep(typed);
      await setEncryption(form, key);
      checkTo();
      return true;
    };
    const stored = form.getValues('encryptionValues') ?? {};
    const { from, to, cc, bcc, subject } = form.getValues();
    const details = dialogDetails({ from: from ?? { address: '' }, to, cc, bcc, subject: subject ?? '' });
    const defaults = { password: stored.password ?? '', hint: stored.hint ?? '' };
    dispatch(
      key === 'password'
        ? uiSlice.actions.modalEncryptPassword({ defaultValues: { ...defaults, expiration: stored.expiration ?? '' }, details, onSuccess: confirm, onCancel: keep })
        : uiSlice.actions.modalEncryptFile({ defaultValues: defaults, details, onSuccess: confirm, onCancel: keep }),
    );
  };

  return async (key: Protection) => {
    form.clearErrors('to');
    if (key === 'a2a') return chooseA2a();
    if (key === 'password' && (form.getValues('attachments')?.length ?? 0) > 0) {
      refuseAttachments(form, placement);
      return;
    }
    if (isMobile && (key === 'password' || key === 'file')) return askValues(key);
    await setEncryption(form, key);
  };
}

/** The protection menu of the action row. */
export function ComposerEncryption({ form }: { form: UseFormReturn<ComposerValues> }) {
  const [encryption, isLoading] = useWatch({ control: form.control, name: ['encryption', 'isLoading'] });
  const [isOpen, setIsOpen] = useState(false);
  const choose = useChooseEncryption(form);
  const chosen = encryption ? optionOf(encryption) : null;
  const TriggerIcon = iconOf(encryption);
  const title = chosen?.title ?? COMPOSER_ENCRYPTION_DEFAULT_OPTION.title;

  return (
    <span className="composer-encryption-anchor">
      <Popover
        isOpen={isOpen}
        onOpenChange={setIsOpen}
        label="Encryption options"
        align="left"
        trigger={(props) => (
          <button
            type="button"
            {...props}
            className={encryption === 'a2a' ? 'composer-encryption composer-encryption-active' : 'composer-encryption'}
            aria-label={isLoading ? 'Encryption' : undefined}
          >
            {isLoading ? null : (
              <>
                <TriggerIcon size={20} />
                <span>{title}</span>
              </>
            )}
            <ArrowDownIcon size={16} />
          </button>
        )}
      >
        <ul className="composer-encryption-list">
          {COMPOSER_ENCRYPTION_OPTIONS.map((option) => {
            const Icon = iconOf(option.key);
            const isChosen = option.key === (encryption ?? null);
            return (
              <li key={option.key ?? 'none'} className={isChosen ? 'composer-encryption-option composer-encryption-chosen' : 'composer-encryption-option'}>
                <button
                  type="button"
                  aria-pressed={isChosen}
                  onClick={() => {
                    setIsOpen(false);
                    void choose(option.key);
                  }}
                >
                  <Icon size={20} />
                  <span>{option.title}</span>
                  {isChosen ? <CheckIcon size={16} className="composer-encryption-check" /> : null}
                </button>
                <Tooltip content={option.description} placement="top">
                  <span className="composer-encryption-info" tabIndex={0} aria-label={`About ${option.title}`}>
                    <InfoIcon size={16} />
                  </span>
                </Tooltip>
              </li>
            );
          })}
        </ul>
      </Popover>
    </span>
  );
}
