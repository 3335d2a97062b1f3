import { yupResolver } from '@hookform/resolvers/yup';
import { useForm, type Resolver } from 'react-hook-form';
import { Navigate, useNavigate, useSearchParams } from 'react-router';
import { answerError } from '../core/api/answer';
import { userApi } from '../core/api/userApi';
import { APP_ROUTES } from '../core/constants';
import { isMobile } from '../core/device';
import { AuthWrapper } from '../core/layout/AuthWrapper';
import { trimStrings } from '../core/text';
import { AuthHeader } from './AuthHeader';
import { AuthLegalLinks, AuthSpecification } from './AuthSpecification';
import { BackButton, StepActions, submitOnEnter } from './formParts';
import { NewPasswordFields } from './NewPasswordFields';
import { RecoveryPhraseField } from './RecoveryFields';
import {
  buildPasswordChange,
  RecoveryValidationSchema,
  RESPONSE_RECOVERY_ERRORS,
  SPECIFICATION_DESCRIPTION,
  SPECIFICATION_TITLE,
  type RecoveryForm,
} from './recoveryForm';
import { INVALID_PHRASE_TEXT } from './signInForm';

const DEFAULT_VALUES: RecoveryForm = { step: 'phrase', phrases: '', password: '', confirmPassword: '' };

const signInAddress = (query: Record<string, string>) => `${APP_ROUTES.AUTH.SIGN_IN}?${new URLSearchParams(query)}`;

/** Signed-out recovery: the seed phrase proves the account, then a new password is set. */
export function RecoveryPage() {
  const [searchParams] = useSearchParams();
  const username = searchParams.get('username')?.trim() ?? '';
  if (!username) return <Navigate to={APP_ROUTES.AUTH.SIGN_IN} replace />;
  return <RecoveryPageForm username={username} />;
}

function RecoveryPageForm({ username }: { username: string }) {
  const navigate = useNavigate();
  const [changePassword, { isLoading }] = userApi.useChangePasswordMutation();
  const form = useForm<RecoveryForm>({
    resolver: yupResolver(RecoveryValidationSchema) as Resolver<RecoveryForm>,
    defaultValues: DEFAULT_VALUES,
  });
  const { register, handleSubmit, setValue, setError, watch, control, reset, formState } = form;
  const step = watch('step');
  const toSignIn = () => navigate(signInAddress({ username }));
  const toPhrase = () => setValue('step', 'phrase');
  const mobileHeader = (onBack?: () => void) => (isMobile ? <AuthHeader title="Sign in" onBack={onBack} /> : undefined);

  const submit = async (values: RecoveryForm) => {
    if (values.step === 'phrase') {
      setValue('step', 'password');
      return;
    }
    const trimmed = trimStrings(values);
    const body = await buildPasswordChange(username, trimmed.phrases, trimmed.password);
    if (!body) return;
    const result = await changePassword(body);
    if (!result.error) {
      setValue('step', 'success');
      return;
    }
    const error = answerError(result.error);
    if (error === RESPONSE_RECOVERY_ERRORS.found) {
      navigate(signInAddress({ error: 'found', username }));
    } else if (error === RESPONSE_RECOVERY_ERRORS.signature) {
      setValue('step', 'phrase');
      setError('phrases', { message: INVALID_PHRASE_TEXT });
    }
  };

  if (step === 'success') {
    return (
      <AuthWrapper isShowHeader header={mobileHeader()}>
        <title>Account Recovery | Velmor Mail</title>
        <section className="auth-done" aria-live="polite">
          <div className="auth-done-icon" aria-hidden="true">
            ✓
          </div>
          <h1>Account Recovery Done</h1>
          <p>
            Congratulations! Your account recovery process is complete. You can now access your account using your new
            credentials.
          </p>
          <button
            type="button"
            onClick={() => {
              reset(DEFAULT_VALUES);
              navigate(signInAddress({ username }));
            }}
          >
            Sign in now!
          </button>
        </section>
      </AuthWrapper>
    );
  }

  return (
    <AuthWrapper isShowHeader header={mobileHeader(step === 'phrase' ? toSignIn : toPhrase)}>
      <title>Account Recovery | Velmor Mail</title>
      <div className="auth-layout">
        <AuthSpecification title={SPECIFICATION_TITLE[step]} description={SPECIFICATION_DESCRIPTION[step]} />
        <form className="auth-form" noValidate onSubmit={handleSubmit(submit)} onKeyDown={submitOnEnter}>
          {step === 'phrase' ? (
            <>
              <RecoveryPhraseField control={control} id="recovery-phrase" rows={5} />
              <StepActions back={isMobile ? null : <BackButton onClick={toSignIn} />} submit="Submit" />
            </>
          ) : (
            <>
              <NewPasswordFields
                idPrefix="recovery"
                password={register('password')}
                confirm={register('confirmPassword')}
                errors={{ password: formState.errors.password?.message, confirm: formState.errors.confirmPassword?.message }}
              />
              <StepActions
                back={isMobile ? null : <BackButton onClick={toPhrase} />}
                submit="Set password"
                disabled={formState.isSubmitting || isLoading}
              />
            </>
          )}
        </form>
      </div>
      <AuthLegalLinks />
    </AuthWrapper>
  );
}
