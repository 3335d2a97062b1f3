import { yupResolver } from '@hookform/resolvers/yup';
import { useState } from 'react';
import { useForm } from 'react-hook-form';
import { FieldError } from '../../auth/formParts';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { uiSlice, type EncryptFileEntry } from '../../core/store/uiSlice';
import { Modal } from '../../kit/Modal';
import { EncryptFileSchema, fileSendFailureText } from './encryptDialog';
import { ENCRYPT_DESCRIPTION, EncryptDetailsBlock, EncryptDialogActions, EncryptPasswordFields, type PasswordAndHint } from './EncryptDialogParts';

/** "Encrypt message as file": password and hint; "Send" builds and sends the archive. */
export function ModalEncryptFile() {
  const entry = useAppSelector((state) => state.ui.modals.encryptFile);
  if (!entry.isOpen) return null;
  return <EncryptFileForm entry={entry} />;
}

function EncryptFileForm({ entry }: { entry: EncryptFileEntry }) {
  const dispatch = useAppDispatch();
  const { defaultValues = {}, details, onSuccess, onCancel } = entry;
  const form = useForm<PasswordAndHint>({
    mode: 'all',
    resolver: yupResolver(EncryptFileSchema),
    defaultValues: { password: defaultValues.password ?? '', hint: defaultValues.hint ?? '' },
  });
  const [failure, setFailure] = useState<string | null>(null);

  const hide = () => dispatch(uiSlice.actions.modalEncryptFile({ isOpen: false }));
  const cancel = () => {
    onCancel?.(form.getValues());
    hide();
  };
  const send = async (values: PasswordAndHint) => {
    setFailure(null);
    try {
      // `false`: the send step refused and told why; the values stay for another try.
      if ((await onSuccess?.(values)) !== false) hide();
    } catch (error) {
      setFailure(fileSendFailureText(error));
    }
  };
  const isSending = form.formState.isSubmitting;

  return (
    <Modal title="Encrypt message as file" description={ENCRYPT_DESCRIPTION} width={480} onClose={cancel}>
      <form className="dialog-form" noValidate onSubmit={form.handleSubmit(send)}>
        <EncryptDetailsBlock details={details} />
        <EncryptPasswordFields form={form} idPrefix="encrypt-file" mobileHintPlaceholder="Name of uncle Ben’s cat" />
        <FieldError message={failure ?? undefined} />
        <EncryptDialogActions onCancel={cancel} isSubmitting={isSending} />
      </form>
    </Modal>
  );
}
