// Rules of the account section's forms: the visible name and the password change.
import * as yup from 'yup';
import { newPasswordRule } from '../auth/passwordRules';

export const WRONG_CURRENT_PASSWORD_TEXT = 'Wrong password. Make sure you enter your current account password';

export const VisibleNameSchema = yup
  .string()
  .default('')
  .min(1, 'This field must be at least 1 characters')
  .max(100, 'This field must be at most 100 characters')
  .matches(/^[\p{L}\p{N} ]*$/u, 'Sorry, only letters and numbers');

/** The first rule the name fails, or null when it may be saved. */
export function visibleNameError(name: string): string | null {
  try {
    VisibleNameSchema.validateSync(name);
    return null;
  } catch (error) {
    return error instanceof yup.ValidationError ? error.message : String(error);
  }
}

export interface ChangePasswordValues {
  password: string;
  newPassword: string;
}

export const SettingsChangePasswordSchema = yup.object({
  password: yup.string().default('').required('This field cannot be empty'),
  newPassword: newPasswordRule('This field cannot be empty'),
});
