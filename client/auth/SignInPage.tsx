import { yupResolver } from '@hookform/resolvers/yup';
import { useEffect } from 'react';
import { Controller, useForm, type Resolver } from 'react-hook-form';
import { Link, useSearchParams } from 'react-router';
import { toast } from 'react-toastify';
import { hashSHA256 } from '../crypto/hash';
import { canonicalPhrase, isValidPhrase } from '../crypto/phrase';
import { userApi } from '../core/api/userApi';
import { DEFAULT_EMAIL_DOMAIN } from '../core/config';
import { APP_ROUTES } from '../core/constants';
import { isMobile } from '../core/device';
import { AuthWrapper } from '../core/layout/AuthWrapper';
import { useAppDispatch } from '../core/store/store';
import { userSlice } from '../core/store/userSlice';
import { trimStrings } from '../core/text';
import { CodeInput } from '../kit/CodeInput';
import { SeedField } from '../kit/SeedField';
import { AuthHeader } from './AuthHeader';
import { AuthLegalLinks, AuthSpecification } from './AuthSpecification';
import { BackButton, FieldError, StepActions, submitOnEnter } from './formParts';
import { PasswordField } from './PasswordField';
import {
  INVALID_PHRASE_TEXT,
  LoginValidationSchema,
  NO_METHOD_TEXT,
  PREVIOUS_STEP,
  SAMPLE_PASSWORD,
  SAMPLE_USERNAME,
  SIGN_IN_RESPONSE_ERRORS,
  SIGN_IN_SPECIFICATION_DESCRIPTION,
  SIGN_IN_SPECIFICATION_TITLE,
  signInFailure,
  type LoginForm,
} from './signInForm';


const METHODS = [
  { value: 'code', title: 'Code from Authenticator', text: 'Use the authenticator app that you used to enable 2FA' },
  { value: 'phrase', title: 'Seed phrase', text: 'Enter the seed phrase you received during registration' },
] as const;

export function SignInPage() {
  const dispatch = useAppDispatch();
  const [searchParams] = useSearchParams();
  const [login, { isLoading: isLoggingIn }] = userApi.useLoginMutation();
  const [loginBySeed, { isLoading: isSeedLoggingIn }] = userApi.useLoginBySeedMutation();
  const form = useForm<LoginForm>({
    resolver: yupResolver(LoginValidationSchema) as Resolver<LoginForm>,
    defaultValues: {
      step: 'email',
      username: (searchParams.get('username') ?? '').toLowerCase(),
      password: '',
      method: 'code',
    },
  });
  const { register, handleSubmit, setValue, setError, watch, control, formState } = form;
  const { errors, isSubmitting } = formState;
  const step = watch('step');
  const username = watch('username');
  const method = watch('method');
  const isBusy = isSubmitting || isLoggingIn || isSeedLoggingIn;

  // Recovery sends unknown names back here with error=found.
  useEffect(() => {
    if (searchParams.get('error') === 'found') {
      setError('username', { message: SIGN_IN_RESPONSE_ERRORS['email.incorect'] });
    }
    // once, on opening
  }, []);

  const goTo = (next: LoginForm['step']) => setValue('step', next);

  const submit = async (values: LoginForm) => {
    if (values.step === 'email') return goTo('password');
    if (values.step === 'method') {
      if (values.method) goTo(values.method);
      else toast.error(NO_METHOD_TEXT);
      return;
    }
    if (values.step === 'phrase' && !isValidPhrase(canonicalPhrase(values.phrases ?? ''))) {
      setError('phrases', { message: INVALID_PHRASE_TEXT });
      return;
    }

    const trimmed = trimStrings(values);
    let result;
    if (trimmed.method === 'phrase') {
      // The key code carries a wasm module: load it only when a phrase is used, not at start-up.
      const { generateWallet } = await import('../crypto/wallet');
      const wallet = await generateWallet(trimmed.phrases ?? '');
      const mainPublicKey = wallet.publicKey;
      result = await loginBySeed({ signature: wallet.signMessage(mainPublicKey), mainPublicKey });
    } else {
      result = await login({
        username: trimmed.username.toLowerCase(),
        password: hashSHA256(trimmed.password),
        ...(trimmed.code ? { token2fa: trimmed.code } : {}),
      });
    }

    if (result.data) {
      // The route guard moves on as soon as the token is in the state.
      dispatch(userSlice.actions.setToken(result.data.accessToken));
      dispatch(userSlice.actions.setPhrases(result.data.encryptedSeedPhrase));
      dispatch(userSlice.actions.setSession(result.data.sessionId));
      return;
    }
    const failure = signInFailure(result.error);
    if (failure.step) goTo(failure.step);
    if (failure.field) setError(failure.field, { message: failure.message ?? '' });
  };

  const recoveryLink = `${APP_ROUTES.AUTH.RECOVERY}?${new URLSearchParams({ username })}`;
  const previous = PREVIOUS_STEP[step];
  const mobileHeader = isMobile ? <AuthHeader onBack={previous ? () => goTo(previous) : undefined} /> : undefined;

  return (
    <AuthWrapper isShowHeader header={mobileHeader}>
      <title>Access Your Secure Inbox | Velmor Mail Login</title>
      <meta
        name="description"
        content="Log in to your Velmor Mail account to access your secure, encrypted inbox. Fast, private, and always ad-free email access from any device."
      />
      <div className="auth-layout">
        <AuthSpecification title={SIGN_IN_SPECIFICATION_TITLE} description={SIGN_IN_SPECIFICATION_DESCRIPTION[step]} />
        <form className="auth-form" noValidate onSubmit={handleSubmit(submit)} onKeyDown={submitOnEnter}>
          {step === 'email' ? (
            <>
              <div className="field">
                <label htmlFor="sign-in-username">Email address</label>
                <div className="field-with-suffix">
                  <input
                    id="sign-in-username"
                    autoFocus
                    autoComplete="username"
                    placeholder={SAMPLE_USERNAME}
                    aria-invalid={Boolean(errors.username)}
                    {...register('username')}
                    onChange={(event) => setValue('username', event.target.value.toLowerCase())}
                    value={username}
                  />
                  <span className="field-suffix">{DEFAULT_EMAIL_DOMAIN}</span>
                </div>
                <FieldError message={errors.username?.message} />
              </div>
              <div className="auth-actions">
                <Link to={APP_ROUTES.AUTH.SIGN_UP} className="button button-secondary">
                  Sign up
                </Link>
                <button type="submit">Submit</button>
              </div>
            </>
          ) : null}

          {step === 'password' ? (
            <>
              <div className="field">
                <label htmlFor="sign-in-password">Your password</label>
                <PasswordField
                  id="sign-in-password"
                  autoFocus
                  autoComplete="current-password"
                  placeholder={SAMPLE_PASSWORD}
                  aria-invalid={Boolean(errors.password)}
                  {...register('password')}
                />
                <FieldError message={errors.password?.message} />
                {isMobile ? null : (
                  <Link to={recoveryLink} className="auth-forgot">
                    Forgot password?
                  </Link>
                )}
              </div>
              <StepActions
                back={
                  isMobile ? (
                    <Link to={recoveryLink} className="button button-secondary">
                      Forgot password?
                    </Link>
                  ) : (
                    <BackButton
                      onClick={() => {
                        setValue('password', '');
                        goTo('email');
                      }}
                    />
                  )
                }
                submit="Sign In"
                disabled={isBusy}
              />
            </>
          ) : null}

          {step === 'method' ? (
            <>
              <fieldset className="field auth-methods" aria-label="Choose authentication method">
                {isMobile ? null : <legend>Choose authentication method</legend>}
                {METHODS.map((choice) => (
                  <label key={choice.value} className="auth-method">
                    <input type="radio" value={choice.value} {...register('method')} />
                    <span className="auth-method-title">{choice.title}</span>
                    <span className="auth-method-text">{choice.text}</span>
                  </label>
                ))}
                <FieldError message={errors.method?.message} />
              </fieldset>
              <StepActions
                back={isMobile ? null : <BackButton onClick={() => goTo('password')} />}
                submit="Continue"
                disabled={!method}
              />
            </>
          ) : null}

          {step === 'code' ? (
            <>
              <div className="field">
                <span className="field-label" id="sign-in-code-label">
                  2FA code from authenticator
                </span>
                <Controller
                  control={control}
                  name="code"
                  render={({ field, fieldState }) => (
                    <CodeInput
                      id="sign-in-code"
                      labelledBy="sign-in-code-label"
                      autoFocus
                      value={field.value ?? ''}
                      onChange={field.onChange}
                      invalid={Boolean(fieldState.error)}
                    />
                  )}
                />
                <FieldError message={errors.code?.message} />
              </div>
              <StepActions back={<BackButton onClick={() => goTo('method')} />} submit="Sign in" disabled={isBusy} />
            </>
          ) : null}

          {step === 'phrase' ? (
            <>
              <Controller
                control={control}
                name="phrases"
                render={({ field, fieldState }) => (
                  <SeedField
                    id="sign-in-phrase"
                    label="Your Seed Phrase"
                    rows={5}
                    autoFocus
                    defaultValue={field.value ?? ''}
                    onChange={field.onChange}
                    error={fieldState.error?.message}
                  />
                )}
              />
              <StepActions
                back={isMobile ? null : <BackButton onClick={() => goTo('method')} />}
                submit="Sign in"
                disabled={isBusy}
              />
            </>
          ) : null}
        </form>
      </div>
      <AuthLegalLinks />
    </AuthWrapper>
  );
}
