// Values, texts and rules of account recovery, and the request that sets the new password.
import * as yup from 'yup';
import { hashSHA256 } from '../crypto/hash';
import { canonicalPhrase, isValidPhrase } from '../crypto/phrase';
import { deriveKey } from '../crypto/phraseKey';
import { encryptAES256CBC } from '../crypto/aesText';
import type { PasswordChange } from '../core/records';
import { newPasswordFieldsAt } from './passwordRules';
import { INVALID_PHRASE_TEXT } from './signInForm';

export type RecoveryStep = 'phrase' | 'password' | 'success';

export interface RecoveryForm {
  step: RecoveryStep;
  phrases: string;
  password: string;
  confirmPassword: string;
}

export const RESPONSE_RECOVERY_ERRORS = {
  signature: 'Bad signature',
  found: 'User not found',
} as const;

export const SPECIFICATION_TITLE = { phrase: 'Account Recovery', password: 'Create a new password' } as const;
export const SPECIFICATION_DESCRIPTION = {
  phrase: 'Enter your Seed Phrase that you got during registration your Velmor Mail account',
  password: 'Use a mix of letters, numbers and symbols',
} as const;

export const ACCOUNT_RECOVERY_FORM_INFO: Record<RecoveryStep, { title: string; description: string }> = {
  phrase: {
    title: 'Account recovery',
    description: 'Enter your Seed Phrase that you got during registration your Velmor Mail account',
  },
  password: { title: 'Create a new password', description: 'Use a mix of letters, numbers and symbols' },
  success: {
    title: 'Account Recovery Done',
    description:
      'Your credentials have been successfully updated. You will be automatically redirected back to the previous flow.',
  },
};

export const ACCOUNT_RECOVERY_FORM_ACTIONS = {
  phrase: { secondary: 'Cancel', main: 'Submit' },
  password: { secondary: 'Back', main: 'Set password' },
} as const;

const onStep = (step: RecoveryStep) => (value: RecoveryStep) => value === step;

export const RecoveryValidationSchema = yup.object({
  step: yup.mixed<RecoveryStep>().oneOf(['phrase', 'password', 'success']).required(),
  phrases: yup
    .string()
    .default('')
    .when('step', {
      is: onStep('phrase'),
      then: (field) =>
        field
          .required(INVALID_PHRASE_TEXT)
          .test('phrase', INVALID_PHRASE_TEXT, (value) => isValidPhrase(canonicalPhrase(value ?? ''))),
    }),
  ...newPasswordFieldsAt(onStep('password')),
});

/**
 * The body that sets a new password: its digest, the phrase encrypted under its phrase key, and the
 * main key pair's signature over username + digest + encrypted phrase. Undefined when no phrase key
 * can be derived; raises an error for an invalid phrase.
 */
export async function buildPasswordChange(username: string, phrase: string, newPassword: string): Promise<PasswordChange | undefined> {
  const canonical = canonicalPhrase(phrase);
  // The key code carries a wasm module: loaded only when a password is set.
  const { generateWallet } = await import('../crypto/wallet');
  const wallet = await generateWallet(canonical);
  const phraseKey = await deriveKey(newPassword);
  if (!phraseKey) return undefined;
  const encryptedSeedPhrase = await encryptAES256CBC(canonical, phraseKey);
  const digest = hashSHA256(newPassword);
  return {
    username,
    newPassword: digest,
    encryptedSeedPhrase,
    signature: wallet.signMessage(`${username}${digest}${encryptedSeedPhrase}`),
  };
}
