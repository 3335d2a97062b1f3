import { yupResolver } from '@hookform/resolvers/yup';
import { useEffect } from 'react';
import { useForm, type Resolver } from 'react-hook-form';
import { answerError } from '../core/api/answer';
import { userApi } from '../core/api/userApi';
import { isMobile } from '../core/device';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { uiSlice } from '../core/store/uiSlice';
import { userSlice } from '../core/store/userSlice';
import { removeDomenFromAddress, trimStrings } from '../core/text';
import { Modal } from '../kit/Modal';
import { BackButton, StepActions, submitOnEnter } from './formParts';
import { NewPasswordFields } from './NewPasswordFields';
import { RecoveryPhraseField } from './RecoveryFields';
import {
  ACCOUNT_RECOVERY_FORM_ACTIONS,
  ACCOUNT_RECOVERY_FORM_INFO,
  buildPasswordChange,
  RecoveryValidationSchema,
  RESPONSE_RECOVERY_ERRORS,
  type RecoveryForm,
} from './recoveryForm';
import { INVALID_PHRASE_TEXT } from './signInForm';

/** Closes itself this long after success on the mobile layout. */
const MOBILE_CLOSE_DELAY_MS = 3000;

/** Recovery for a signed-in user, opened through the ui slice. Mounted only while open, so closing resets it. */
export function AccountRecoveryDialog() {
  const dispatch = useAppDispatch();
  const entry = useAppSelector((state) => state.ui.modals.recovery);
  if (!entry.isOpen) return null;
  const close = () => {
    entry.onCancel?.();
    dispatch(uiSlice.actions.cleanModalRecovery());
  };
  return <AccountRecoveryPasswordForm onClose={close} />;
}

function AccountRecoveryPasswordForm({ onClose }: { onClose: () => void }) {
  const dispatch = useAppDispatch();
  const address = useAppSelector((state) => state.user.data?.address ?? '');
  const [changePassword, { isLoading }] = userApi.useChangePasswordMutation();
  const form = useForm<RecoveryForm>({
    resolver: yupResolver(RecoveryValidationSchema) as Resolver<RecoveryForm>,
    defaultValues: { step: 'phrase', phrases: '', password: '', confirmPassword: '' },
  });
  const { register, handleSubmit, setValue, setError, watch, control, formState } = form;
  const step = watch('step');

  useEffect(() => {
    if (step !== 'success' || !isMobile) return;
    const timer = setTimeout(onClose, MOBILE_CLOSE_DELAY_MS);
    return () => clearTimeout(timer);
  }, [step, onClose]);

  const submit = async (values: RecoveryForm) => {
    if (values.step === 'phrase') {
      setValue('step', 'password');
      return;
    }
    const trimmed = trimStrings(values);
    const body = await buildPasswordChange(removeDomenFromAddress(address), trimmed.phrases, trimmed.password);
    if (!body) return;
    const result = await changePassword(body);
    if (!result.error) {
      // The password itself stays out of memory: secure mode keeps whatever it had until verified again.
      dispatch(userSlice.actions.setPhrases(body.encryptedSeedPhrase));
      setValue('step', 'success');
    } else if (answerError(result.error) === RESPONSE_RECOVERY_ERRORS.signature) {
      setValue('step', 'phrase');
      setError('phrases', { message: INVALID_PHRASE_TEXT });
    }
  };

  const info = ACCOUNT_RECOVERY_FORM_INFO[step];
  return (
    <Modal title={info.title} description={info.description} width={510} onClose={onClose}>
      {step === 'success' ? null : (
        <form className="dialog-form" noValidate onSubmit={handleSubmit(submit)} onKeyDown={submitOnEnter}>
          {step === 'phrase' ? (
            <>
              <RecoveryPhraseField control={control} id="account-recovery-phrase" rows={isMobile ? 5 : 3} />
              <StepActions
                back={<BackButton onClick={onClose}>{ACCOUNT_RECOVERY_FORM_ACTIONS.phrase.secondary}</BackButton>}
                submit={ACCOUNT_RECOVERY_FORM_ACTIONS.phrase.main}
              />
            </>
          ) : (
            <>
              <NewPasswordFields
                idPrefix="account-recovery"
                password={register('password')}
                confirm={register('confirmPassword')}
                errors={{ password: formState.errors.password?.message, confirm: formState.errors.confirmPassword?.message }}
              />
              <StepActions
                back={<BackButton onClick={() => setValue('step', 'phrase')}>{ACCOUNT_RECOVERY_FORM_ACTIONS.password.secondary}</BackButton>}
                submit={ACCOUNT_RECOVERY_FORM_ACTIONS.password.main}
                disabled={formState.isSubmitting || isLoading}
              />
            </>
          )}
        </form>
      )}
    </Modal>
  );
}
