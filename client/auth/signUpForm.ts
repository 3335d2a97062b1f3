// Values, texts and rules of the sign-up form.
import * as yup from 'yup';
import { answerError } from '../core/api/answer';
import { newPasswordFieldsAt } from './passwordRules';

export const REGISTER_STEPS = ['name', 'email', 'password', 'phrase'] as const;
export type RegisterStep = (typeof REGISTER_STEPS)[number];
export type PhraseView = 'cards' | 'view' | 'edit';

export interface RegisterForm {
  step: RegisterStep;
  firstName: string;
  lastName: string;
  username: string;
  password: string;
  confirmPassword: string;
  phrases: string;
  phraseView: PhraseView;
}

export const SIGN_UP_SPECIFICATION_TITLE: Record<RegisterStep, string> = {
  name: 'Create an Velmor Mail account',
  email: 'Create an Velmor Mail address',
  password: 'Create a strong password',
  phrase: 'Save your Seed Phrase',
};

/** Descriptions of the first three steps; the phrase step's depends on its panel. */
export const SIGN_UP_SPECIFICATION_DESCRIPTION: Record<Exclude<RegisterStep, 'phrase'>, string> = {
  name: 'Please set the basic information',
  email: 'You can use letters, numbers & periods.',
  password: 'Use a mix of letters, numbers and symbols',
};

export const SIGN_UP_MOBILE_SPECIFICATION_TITLE: Record<PhraseView, string> = {
  cards: 'Seed Phrase is your Key',
  view: 'Save your Seed Phrase',
  edit: 'Enter your own Seed Phrase',
};

export const SIGN_UP_MOBILE_SPECIFICATION_DESCRIPTION = {
  email: 'You can use letters, numbers and periods',
  cards: '',
  view: 'Save all the words in the correct order and keep them private.',
} as const;

export const SIGN_UP_HEADER_TITLE: Record<RegisterStep, string> = {
  name: 'Name',
  email: 'Email Address',
  password: 'Password',
  phrase: 'Seed Phrase',
};

/** Where the mobile header's back arrow leads: a step, a panel of the phrase step, or nowhere on the first step. */
export function previousPlace(step: RegisterForm['step'], view: PhraseView): { step: RegisterForm['step']; view?: PhraseView } | null {
  switch (step) {
    case 'name':
      return null;
    case 'email':
      return { step: 'name' };
    case 'password':
      return { step: 'email' };
    case 'phrase':
      if (view === 'edit') return { step: 'phrase', view: 'view' };
      if (view === 'view') return { step: 'phrase', view: 'cards' };
      return { step: 'password' };
  }
}

export const SIGN_UP_PROGRESS: Record<RegisterStep, number> = {
  name: 20,
  email: 40,
  password: 60,
  phrase: 80,
};

export const REGISTER_ERROR_RESPONSE = {
  409: 'Sorry, this username is already taken. Choose a different one',
  500: 'Error occured. Please try again later.',
  403: 'Suspicious behavior detected. Please try again later.',
  429: 'Too many requests',
} as const;

export const INVALID_CAPTCHA_TEXT = 'Invalid captcha token';
export const INVALID_PHRASE_TEXT = 'The Seed Phrase is invalid. Please try again';
export const INCORRECT_PHRASE_TEXT = 'Incorrect Seed Phrase';

const NAME_MAX_TEXT = 'This field must be at most 100 characters';
const NAME_CHARACTERS_TEXT = 'Sorry, only letters and numbers';
const NAME_PATTERN = /^[\p{L}\p{N}]*$/u;

const onStep = (step: RegisterStep) => (value: RegisterStep) => value === step;

export const RegisterValidationSchema = yup.object({
  step: yup.mixed<RegisterStep>().oneOf(REGISTER_STEPS).required(),
  firstName: yup
    .string()
    .default('')
    .when('step', {
      is: onStep('name'),
      then: (field) =>
        field
          .min(1, 'This field must be at least 1 characters')
          .max(100, NAME_MAX_TEXT)
          .matches(NAME_PATTERN, NAME_CHARACTERS_TEXT),
    }),
  lastName: yup.string().default('').max(100, NAME_MAX_TEXT).matches(NAME_PATTERN, NAME_CHARACTERS_TEXT),
  username: yup
    .string()
    .default('')
    .when('step', {
      is: onStep('email'),
      then: (field) =>
        field
          .required('Address is required!')
          .min(5, 'Sorry, your username must be between 5 and 30 characters long')
          .max(30, 'Sorry, your username must be between 5 and 30 characters long')
          .matches(/^[a-z0-9.]+$/, 'Sorry, only letters (a-z),  numbers (0-9), and periods (.)')
          .test('no-double-period', 'Sorry, your username cannot contain consecutive periods', (value) => !value?.includes('..'))
          .test(
            'no-edge-period',
            'Sorry, your username cannot contain periods as a first and last symbol',
            (value) => !value?.startsWith('.') && !value?.endsWith('.'),
          ),
    }),
  ...newPasswordFieldsAt(onStep('password')),
  phrases: yup
    .string()
    .default('')
    .when('step', { is: onStep('phrase'), then: (field) => field.required(INVALID_PHRASE_TEXT) }),
  phraseView: yup.mixed<PhraseView>().oneOf(['cards', 'view', 'edit']).required(),
});

/** The `name` the service gets: first and last name with one space, even when the last is empty. */
export function registerName(firstName: string, lastName: string): string {
  return `${firstName} ${lastName}`;
}

/** What the form does with a refused registration: back to the email step with a field text, or a toast. */
export type RegisterFailure = { step: 'email'; field: 'username'; message: string } | { toast: string };

export function registerFailure(error: unknown): RegisterFailure {
  const status = typeof error === 'object' && error !== null && 'status' in error ? error.status : undefined;
  if (status === 409) return { step: 'email', field: 'username', message: REGISTER_ERROR_RESPONSE[409] };
  if (answerError(error) === INVALID_CAPTCHA_TEXT) return { toast: REGISTER_ERROR_RESPONSE[403] };
  if (status === 'FETCH_ERROR') return { toast: REGISTER_ERROR_RESPONSE[429] };
  return { toast: REGISTER_ERROR_RESPONSE[500] };
}

/** A network failure of the availability check leaves the step as it is, with no message. */
export function isNetworkFailure(error: unknown): boolean {
  return typeof error === 'object' && error !== null && 'status' in error && error.status === 'FETCH_ERROR';
}
