import { yupResolver } from '@hookform/resolvers/yup';
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { useForm, type Resolver } from 'react-hook-form';
import { Link, useLocation, useNavigate, useSearchParams } from 'react-router';
import { toast } from 'react-toastify';
import { encryptAES256CBC } from '../crypto/aesText';
import { hashSHA256 } from '../crypto/hash';
import { canonicalPhrase, generatePhrase, isValidPhrase } from '../crypto/phrase';
import { deriveKey } from '../crypto/phraseKey';
import { saveSeedPhraseFile } from '../crypto/seedPhraseFile';
import { userApi } from '../core/api/userApi';
import { useCaptcha } from '../core/captcha/useCaptcha';
import { DEFAULT_EMAIL_DOMAIN, HCAPTCHA_SITE_KEYS } from '../core/config';
import { APP_ROUTES } from '../core/constants';
import { isMobile } from '../core/device';
import { AuthWrapper } from '../core/layout/AuthWrapper';
import { trimStrings } from '../core/text';
import { SeedField } from '../kit/SeedField';
import { AuthHeader } from './AuthHeader';
import { AuthLegalLinks, AuthSpecification, PRIVACY_URL, TERMS_URL } from './AuthSpecification';
import { BackButton, FieldError, StepActions, submitOnEnter } from './formParts';
import { NewPasswordFields } from './NewPasswordFields';
import { SAMPLE_USERNAME } from './signInForm';
import {
  INCORRECT_PHRASE_TEXT,
  REGISTER_ERROR_RESPONSE,
  RegisterValidationSchema,
  SIGN_UP_HEADER_TITLE,
  SIGN_UP_MOBILE_SPECIFICATION_DESCRIPTION,
  SIGN_UP_MOBILE_SPECIFICATION_TITLE,
  SIGN_UP_PROGRESS,
  SIGN_UP_SPECIFICATION_DESCRIPTION,
  SIGN_UP_SPECIFICATION_TITLE,
  isNetworkFailure,
  previousPlace,
  registerFailure,
  registerName,
  type PhraseView,
  type RegisterForm,
} from './signUpForm';
import './signUp.css';

const SAMPLE_FIRST_NAME = 'Olivia';
const SAMPLE_LAST_NAME = 'Bennett';
const COPIED_FOR_MS = 3000;
const WELCOME_DELAY_MS = 1000;

const PHRASE_VIEW_DESCRIPTION = (
  <>
    Seed phrase is <b> the only way to restore access </b>
    to your account in case you lose your password.
    <br /> We can't help you to regain access to your
    <br /> account if you lose Seed Phrase. Save the words
    <br /> of the phrase in the correct order, keep it private.
  </>
);

const PHRASE_EDIT_DESCRIPTION = (
  <>
    Please enter an existing seed phrase only if you are<b> confident in how it works.</b> Entering a random phrase could
    lead to account issues. If you're uncertain, we recommend using the seed phrase we’ve generated for you to
    ensure a smooth experience.
  </>
);

const PHRASE_CARDS = [
  {
    icon: '🔑',
    text: (
      <>
        Seed phrase is <b> the only way to restore </b> access to your account in case you lose your password.
      </>
    ),
  },
  { icon: '🚨', text: <>We can't help you to regain access to{'\u00a0'}your account if you lose Seed Phrase.</> },
  { icon: '🔒', text: <>Save the words of the phrase in the correct order and keep it private.</> },
];

function specificationOf(step: RegisterForm['step'], view: PhraseView): { title: string; description: ReactNode } {
  if (step !== 'phrase') {
    const description =
      isMobile && step === 'email' ? SIGN_UP_MOBILE_SPECIFICATION_DESCRIPTION.email : SIGN_UP_SPECIFICATION_DESCRIPTION[step];
    return { title: SIGN_UP_SPECIFICATION_TITLE[step], description };
  }
  const title = isMobile ? SIGN_UP_MOBILE_SPECIFICATION_TITLE[view] : SIGN_UP_SPECIFICATION_TITLE.phrase;
  if (view === 'edit') return { title, description: PHRASE_EDIT_DESCRIPTION };
  if (isMobile) return { title, description: SIGN_UP_MOBILE_SPECIFICATION_DESCRIPTION[view] };
  return { title, description: PHRASE_VIEW_DESCRIPTION };
}

/** The phrase as numbered badges, "01" onwards. */
function PhraseBadges({ phrase }: { phrase: string }) {
  return (
    <ol className="sign-up-phrase" aria-label="Your Seed Phrase">
      {phrase.split(' ').map((word, index) => (
        <li key={index} className="sign-up-phrase-word">
          <span className="sign-up-phrase-number">{String(index + 1).padStart(2, '0')}</span>
          <span className="sign-up-phrase-text">{word}</span>
        </li>
      ))}
    </ol>
  );
}

function CopyPhraseButton({ phrase }: { phrase: string }) {
  const [isCopied, setIsCopied] = useState(false);
  useEffect(() => {
    if (!isCopied) return;
    const timer = setTimeout(() => setIsCopied(false), COPIED_FOR_MS);
    return () => clearTimeout(timer);
  }, [isCopied]);

  const copy = () => {
    const clipboard = navigator.clipboard as Clipboard | undefined;
    if (!clipboard) return;
    clipboard.writeText(phrase).then(
      () => setIsCopied(true),
      (error: unknown) => console.warn('Could not copy the seed phrase', error),
    );
  };

  return (
    <span className="kit-tooltip-anchor">
      <button type="button" className="sign-up-copy" onClick={copy}>
        {isMobile && isCopied ? 'Copied!' : 'Copy seed phrase'}
      </button>
      {!isMobile && isCopied ? (
        <span role="tooltip" className="kit-tooltip kit-tooltip-top">
          Copied!
        </span>
      ) : null}
    </span>
  );
}

export function SignUpPage() {
  const navigate = useNavigate();
  const location = useLocation();
  const [searchParams] = useSearchParams();
  const [checkUsername, { isLoading: isChecking }] = userApi.useCheckUsernameAvailabityMutation();
  const [registerAccount] = userApi.useRegisterMutation();
  const captcha = useCaptcha(HCAPTCHA_SITE_KEYS.SIGN_UP);
  const formRef = useRef<HTMLFormElement>(null);
  // The phrase typed in the edit panel; it replaces the account's phrase only when valid.
  const [ownPhrase, setOwnPhrase] = useState('');
  const [ownPhraseError, setOwnPhraseError] = useState<string>();
  const [isDone, setIsDone] = useState(false);
  // Enter can submit again while a registration is on its way or after it succeeded.
  const isRegistering = useRef(false);

  const form = useForm<RegisterForm>({
    mode: 'all',
    resolver: yupResolver(RegisterValidationSchema) as Resolver<RegisterForm>,
    defaultValues: {
      step: 'name',
      firstName: '',
      lastName: '',
      username: (searchParams.get('username') ?? '').toLowerCase(),
      password: '',
      confirmPassword: '',
      // made once per visit of the page
      phrases: generatePhrase(),
      phraseView: 'view',
    },
  });
  const { register, handleSubmit, setValue, setError, clearErrors, watch, formState } = form;
  const { errors, isSubmitting } = formState;
  const step = watch('step');
  const phraseView = watch('phraseView');
  const username = watch('username');
  const phrases = watch('phrases');
  const isBusy = isSubmitting || isChecking || isDone;

  const goTo = (next: RegisterForm['step']) => setValue('step', next);
  const showPanel = (next: PhraseView) => setValue('phraseView', next);

  const openEditor = () => {
    setOwnPhrase('');
    setOwnPhraseError(undefined);
    showPanel('edit');
  };

  /** Takes the typed phrase when it is valid; "Save" also reports an invalid one. */
  const takeOwnPhrase = (reportInvalid: boolean) => {
    const typed = canonicalPhrase(ownPhrase);
    if (isValidPhrase(typed)) {
      setValue('phrases', typed);
      showPanel('view');
    } else if (reportInvalid) {
      setOwnPhraseError(INCORRECT_PHRASE_TEXT);
    } else {
      showPanel('view');
    }
  };

  const createAccount = async (values: RegisterForm) => {
    if (isRegistering.current) return;
    isRegistering.current = true;
    // after a success the page only waits for the welcome page
    isRegistering.current = await sendRegistration(values);
  };

  /** Whether the account was created. */
  const sendRegistration = async (values: RegisterForm): Promise<boolean> => {
    const trimmed = trimStrings(values);
    const phraseKey = await deriveKey(trimmed.password);
    if (!phraseKey) return false;
    try {
      const encryptedSeedPhrase = await encryptAES256CBC(trimmed.phrases, phraseKey);
      const password = hashSHA256(trimmed.password);
      // The key code carries a wasm module: load it only when it is needed.
      const { generateWallet } = await import('../crypto/wallet');
      const { publicKey } = await generateWallet(trimmed.phrases);
      const token = await captcha.execute();
      const result = await registerAccount({
        name: registerName(trimmed.firstName, trimmed.lastName),
        password,
        username: trimmed.username,
        encryptedSeedPhrase,
        publicKey,
        captcha: token,
      });
      if (!result.error) {
        setIsDone(true);
        saveSeedPhraseFile(trimmed.phrases);
        setTimeout(() => navigate(`${APP_ROUTES.AUTH.WELCOME}${location.search}`), WELCOME_DELAY_MS);
        return true;
      }
      const failure = registerFailure(result.error);
      if ('toast' in failure) {
        toast.error(failure.toast);
      } else {
        goTo(failure.step);
        setError(failure.field, { message: failure.message });
      }
    } catch (error) {
      // the captcha could not run, or the keys could not be made
      console.warn('Sign-up failed', error);
      toast.error(REGISTER_ERROR_RESPONSE[500]);
    }
    return false;
  };

  const submit = async (values: RegisterForm) => {
    switch (values.step) {
      case 'name':
        return goTo('email');
      case 'email': {
        const result = await checkUsername({ username: values.username.toLowerCase() });
        if (!result.error) return goTo('password');
        if (!isNetworkFailure(result.error)) setError('username', { message: REGISTER_ERROR_RESPONSE[409] });
        return;
      }
      case 'password':
        showPanel(isMobile ? 'cards' : 'view');
        return goTo('phrase');
      case 'phrase':
        if (values.phraseView === 'cards') return showPanel('view');
        if (values.phraseView === 'edit') return takeOwnPhrase(true);
        return createAccount(values);
    }
  };

  // The phrase panels have no input, so focus is usually outside the form there.
  useEffect(() => {
    const onKeyDown = (event: globalThis.KeyboardEvent) => {
      const form = formRef.current;
      const target = event.target as Element | null;
      if (event.key !== 'Enter' || !form || event.defaultPrevented) return;
      if (target && (form.contains(target) || target.closest('button, a, input, textarea, select'))) return;
      event.preventDefault();
      form.requestSubmit();
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, []);

  const { title, description } = specificationOf(step, phraseView);
  const previous = previousPlace(step, phraseView);
  const goBack = previous
    ? () => {
        if (previous.view) showPanel(previous.view);
        goTo(previous.step);
      }
    : undefined;
  const mobileHeader = isMobile ? <AuthHeader title={SIGN_UP_HEADER_TITLE[step]} onBack={goBack} /> : undefined;

  return (
    <AuthWrapper isShowHeader header={mobileHeader} progress={SIGN_UP_PROGRESS[step]} progressClassName="sign-up-progress">
      <title>Create a Secure Email Account | Sign Up Free with Velmor Mail</title>
      <meta
        name="description"
        content="Sign up for a secure, private email account with Velmor Mail. No phone number required. Get instant access with zero tracking or ads."
      />
      <div className="auth-layout sign-up">
        <AuthSpecification
          title={title}
          // rendered inside a paragraph: the phrase panels' descriptions carry bold parts and line breaks
          description={description}
          withTerms={!isMobile && step === 'phrase'}
        />
        <form ref={formRef} className="auth-form" noValidate onSubmit={handleSubmit(submit)} onKeyDown={submitOnEnter}>
          {step === 'name' ? (
            <>
              <div className="field">
                <label htmlFor="sign-up-first-name">First name</label>
                <input
                  id="sign-up-first-name"
                  autoFocus
                  autoComplete="given-name"
                  placeholder={`e.g. ${SAMPLE_FIRST_NAME}`}
                  aria-invalid={Boolean(errors.firstName)}
                  {...register('firstName')}
                />
                <FieldError message={errors.firstName?.message} />
              </div>
              <div className="field">
                <label htmlFor="sign-up-last-name">
                  Last name{isMobile ? <span className="sign-up-optional">OPTIONAL</span> : null}
                </label>
                <input
                  id="sign-up-last-name"
                  autoComplete="family-name"
                  placeholder={isMobile ? `e.g. ${SAMPLE_LAST_NAME}` : `e.g. ${SAMPLE_LAST_NAME} (optional)`}
                  aria-invalid={Boolean(errors.lastName)}
                  {...register('lastName')}
                />
                <FieldError message={errors.lastName?.message} />
              </div>
              <StepActions
                back={
                  <Link to={APP_ROUTES.AUTH.SIGN_IN} className="button button-secondary sign-up-link-button">
                    Sign In
                  </Link>
                }
                submit="Submit"
                disabled={isBusy}
              />
            </>
          ) : null}

          {step === 'email' ? (
            <>
              <div className="field">
                <label htmlFor="sign-up-username">{isMobile ? 'Username' : 'Your mail address'}</label>
                <div className="field-with-suffix">
                  <input
                    id="sign-up-username"
                    autoFocus
                    autoComplete="username"
                    placeholder={SAMPLE_USERNAME}
                    aria-invalid={Boolean(errors.username)}
                    {...register('username')}
                    onChange={(event) => setValue('username', event.target.value.toLowerCase(), { shouldValidate: true })}
                    value={username}
                  />
                  <span className="field-suffix">{DEFAULT_EMAIL_DOMAIN}</span>
                </div>
                <FieldError message={errors.username?.message} />
              </div>
              <StepActions
                back={isMobile ? null : <BackButton onClick={() => goTo('name')} />}
                submit="Submit"
                disabled={isBusy}
              />
            </>
          ) : null}

          {step === 'password' ? (
            <>
              <NewPasswordFields
                idPrefix="sign-up"
                password={register('password')}
                confirm={register('confirmPassword')}
                errors={{ password: errors.password?.message, confirm: errors.confirmPassword?.message }}
              />
              <StepActions
                back={isMobile ? null : <BackButton onClick={() => goTo('email')} />}
                submit="Submit"
                disabled={isBusy}
              />
            </>
          ) : null}

          {step === 'phrase' && phraseView === 'cards' ? (
            <>
              <ul className="sign-up-cards">
                {PHRASE_CARDS.map((card) => (
                  <li key={card.icon} className="sign-up-card">
                    <span className="sign-up-card-icon" aria-hidden="true">
                      {card.icon}
                    </span>
                    <p>{card.text}</p>
                  </li>
                ))}
              </ul>
              <p className="auth-terms">
                By proceeding, you accept{' '}
                <a href={TERMS_URL} target="_blank" rel="noreferrer">
                  Terms of Service
                </a>{' '}
                &{' '}
                <a href={PRIVACY_URL} target="_blank" rel="noreferrer">
                  Privacy Policy
                </a>
                .
              </p>
              <StepActions submit="I understand Seed Phrase’s importance" />
            </>
          ) : null}

          {step === 'phrase' && phraseView === 'view' ? (
            <>
              <div className="field">
                <span className="sign-up-phrase-label">Your Seed Phrase</span>
                <PhraseBadges phrase={phrases} />
                <FieldError message={errors.phrases?.message} />
                <CopyPhraseButton phrase={phrases} />
              </div>
              <StepActions
                back={<BackButton onClick={openEditor}>Use your own seed phrase</BackButton>}
                submit="Download & Proceed"
                disabled={isBusy}
              />
            </>
          ) : null}

          {step === 'phrase' && phraseView === 'edit' ? (
            <>
              <SeedField
                id="sign-up-phrase"
                label="Your Seed Phrase"
                rows={5}
                autoFocus
                onChange={(typed) => {
                  setOwnPhrase(typed);
                  setOwnPhraseError(undefined);
                  clearErrors('phrases');
                }}
                error={ownPhraseError}
              />
              <StepActions
                back={
                  <BackButton onClick={() => takeOwnPhrase(false)}>
                    {isMobile ? 'Generate new Seed Phrase' : 'Back'}
                  </BackButton>
                }
                submit={isMobile ? 'Save & Proceed' : 'Save'}
              />
            </>
          ) : null}
          {captcha.element}
        </form>
      </div>
      <AuthLegalLinks />
    </AuthWrapper>
  );
}
