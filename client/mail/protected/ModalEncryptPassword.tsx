import type { TZDate } from '@date-fns/tz';
import { yupResolver } from '@hookform/resolvers/yup';
import { useState } from 'react';
import { useForm } from 'react-hook-form';
import { isMobile } from '../../core/device';
import { useInterval } from '../../core/hooks/useInterval';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { uiSlice, type EncryptPasswordEntry } from '../../core/store/uiSlice';
import { Modal } from '../../kit/Modal';
import { deviceTimeZone } from '../list/messageHelpers';
import { EncryptPasswordSchema } from './encryptDialog';
import { ENCRYPT_DESCRIPTION, EncryptDetailsBlock, EncryptDialogActions, EncryptPasswordFields, type PasswordAndHint } from './EncryptDialogParts';
import { EXPIRY_RECHECK_MS, expiryFromValue, expiryToSend, formatExpiryInstant, keepAllowed } from './expiry';
import { ExpiryDateTimeField } from './ExpiryDateTimeSheet';
import { ExpiryField } from './ExpiryField';

/** "Encrypt message by password": password, hint and expiry; "Send" runs the opener's send step. */
export function ModalEncryptPassword() {
  const entry = useAppSelector((state) => state.ui.modals.encryptPassword);
  const zone = useAppSelector((state) => state.user.data?.timezone) || deviceTimeZone();
  if (!entry.isOpen) return null;
  return <EncryptPasswordForm entry={entry} zone={zone} />;
}

function EncryptPasswordForm({ entry, zone }: { entry: EncryptPasswordEntry; zone: string }) {
  const dispatch = useAppDispatch();
  const { defaultValues = {}, details, onSuccess, onCancel } = entry;
  const form = useForm<PasswordAndHint>({
    mode: 'all',
    resolver: yupResolver(EncryptPasswordSchema),
    defaultValues: { password: defaultValues.password ?? '', hint: defaultValues.hint ?? '' },
  });
  const [expiry, setExpiry] = useState<TZDate>(() => expiryFromValue(defaultValues.expiration, new Date(), zone));
  useInterval(() => setExpiry((current) => keepAllowed(current, new Date(), zone)), EXPIRY_RECHECK_MS);

  const hide = () => dispatch(uiSlice.actions.modalEncryptPassword({ isOpen: false }));
  const cancel = () => {
    onCancel?.({ ...form.getValues(), expiration: formatExpiryInstant(expiry) });
    hide();
  };
  const send = async ({ password, hint }: PasswordAndHint) => {
    const expiration = expiryToSend(expiry, new Date(), zone);
    // The send step reports its own failures; only a refusal keeps the dialog open.
    const result = await Promise.resolve(onSuccess?.({ password, hint, expiration })).catch((error: unknown) => {
      console.error('Sending the password-protected message failed', error);
    });
    if (result !== false) hide();
  };
  const isSending = form.formState.isSubmitting;

  return (
    <Modal title="Encrypt message by password" description={ENCRYPT_DESCRIPTION} width={480} onClose={cancel}>
      <form className="dialog-form" noValidate onSubmit={form.handleSubmit(send)}>
        <EncryptDetailsBlock details={details} />
        <EncryptPasswordFields form={form} idPrefix="encrypt-password" mobileHintPlaceholder="e.g. name of uncle Ben’s cat" />
        {isMobile ? (
          <ExpiryDateTimeField value={expiry} zone={zone} onChange={setExpiry} />
        ) : (
          <ExpiryField value={expiry} zone={zone} onChange={setExpiry} />
        )}
        <EncryptDialogActions onCancel={cancel} isSubmitting={isSending} />
      </form>
    </Modal>
  );
}
