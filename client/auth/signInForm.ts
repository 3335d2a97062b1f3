// Values, texts and rules of the sign-in form.
import * as yup from 'yup';
import { answerError, answerMessage } from '../core/api/answer';

export const LOGIN_STEPS = ['email', 'password', 'method', 'code', 'phrase'] as const;
export type LoginStep = (typeof LOGIN_STEPS)[number];
export type LoginMethod = 'code' | 'phrase';

export interface LoginForm {
  step: LoginStep;
  username: string;
  password: string;
  method?: LoginMethod;
  code?: string;
  phrases?: string;
}

/** Placeholder samples shared by the signed-out forms. */
export const SAMPLE_USERNAME = 'e.g. olivia.bennett';
export const SAMPLE_PASSWORD = 'e.g. Tq7mRx2!k';

export const SIGN_IN_SPECIFICATION_TITLE = 'Welcome back to Velmor Mail!';

export const SIGN_IN_SPECIFICATION_DESCRIPTION: Record<LoginStep, string> = {
  email: 'Enter your email address',
  password: 'Please confirm it is you',
  method: 'Choose authentication method',
  code: 'Verify your identity via 2FA',
  phrase: 'Enter your Seed Phrase that you got during registration your Velmor Mail account',
};

export const SIGN_IN_RESPONSE_ERRORS = {
  '2fa.required': '2fa token is required',
  '2fa.invalid': 'Invalid 2fa token',
  '2fa.signature': 'Bad signature',
  'email.incorect': 'Incorrect username',
  'password.incorect': 'Incorrect password or username',
} as const;

export const INVALID_PHRASE_TEXT = 'The Seed Phrase is invalid. Please try again';
export const INVALID_CODE_TEXT = 'The code did not work, try new one';
export const NO_METHOD_TEXT = 'Choose one of the login methods';

const onStep = (step: LoginStep) => (value: LoginStep) => value === step;

export const LoginValidationSchema = yup.object({
  step: yup.mixed<LoginStep>().oneOf(LOGIN_STEPS).required(),
  username: yup
    .string()
    .default('')
    .when('step', { is: onStep('email'), then: (field) => field.required('Email is required!') }),
  password: yup
    .string()
    .default('')
    .when('step', { is: onStep('password'), then: (field) => field.required('Password is required!') }),
  method: yup
    .mixed<LoginMethod>()
    .oneOf(['code', 'phrase'])
    .when('step', { is: onStep('method'), then: (field) => field.required('Method is required!') }),
  code: yup.string().when('step', {
    is: onStep('code'),
    then: (field) =>
      field.required('This field cannot be empty').min(6, 'The code must have at least 6 characters'),
  }),
  phrases: yup
    .string()
    .when('step', { is: onStep('phrase'), then: (field) => field.required(INVALID_PHRASE_TEXT) }),
});

/** What the form does with a refused sign-in: a step to show and a field message, either optional. */
export interface SignInFailure {
  step?: LoginStep;
  field?: 'code' | 'phrases' | 'password';
  message?: string;
}

export function signInFailure(error: unknown): SignInFailure {
  const text = answerError(error);
  switch (text) {
    case SIGN_IN_RESPONSE_ERRORS['2fa.required']:
      return { step: 'method' };
    case SIGN_IN_RESPONSE_ERRORS['2fa.invalid']:
      return { field: 'code', message: INVALID_CODE_TEXT };
    case SIGN_IN_RESPONSE_ERRORS['password.incorect']:
      return { step: 'password', field: 'password', message: text };
    case SIGN_IN_RESPONSE_ERRORS['2fa.signature']:
      return { field: 'phrases', message: INVALID_PHRASE_TEXT };
    default:
      // A network failure carries no text: the field is only marked.
      return { field: 'password', message: answerMessage(error) ?? text ?? '' };
  }
}

/** Where the mobile header's back arrow leads from each step; none at the first. */
export const PREVIOUS_STEP: Record<LoginStep, LoginStep | null> = {
  email: null,
  password: 'email',
  method: 'password',
  code: 'method',
  phrase: 'method',
};
