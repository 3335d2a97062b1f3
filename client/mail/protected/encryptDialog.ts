// Rules shared by the two protection dialogs.
import * as yup from 'yup';
import { answerError } from '../../core/api/answer';

export const PASSWORD_MAX_LENGTH = 100;
const TOO_LONG = 'Use up to 100 symbols';
const EMPTY = 'Password cannot be empty';

// A field shows the first rule it fails, so the order of the rules is the order of the messages.
export const EncryptPasswordSchema = yup.object({
  password: yup.string().max(PASSWORD_MAX_LENGTH, TOO_LONG).required(EMPTY),
  hint: yup.string().default(''),
});

export const EncryptFileSchema = yup.object({
  password: yup.string().required(EMPTY).max(PASSWORD_MAX_LENGTH, TOO_LONG),
  hint: yup.string().default(''),
});

/** Why sending the file failed, as the dialog shows it under the form. */
export function fileSendFailureText(error: unknown): string {
  const status = (error as { status?: unknown } | null)?.status;
  if (status === 'FETCH_ERROR') return 'Submit ops are rate limited';
  if (answerError(error) === 'Invalid captcha token') return 'Captcha is not passed';
  return 'Sending failed. Try again.';
}
