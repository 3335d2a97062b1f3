// Rules for choosing a new password, shared by sign-up, recovery and the password change.
import * as yup from 'yup';

export const PASSWORD_TIP_TITLE = 'Strong password must contain:';
export const PASSWORD_TIP_ITEMS = ['8 symbols', 'letter', 'number', 'special symbol or uppercase'] as const;

export const PASSWORD_MISMATCH_TEXT = 'The passwords didn’t match.';

/** A new password: the length rule comes first, so an empty field reads "Password is too short". */
export function newPasswordRule(requiredText = 'Password is required!') {
  return yup
    .string()
    .min(8, 'Password is too short')
    .required(requiredText)
    .matches(/\d/, 'Please add at least one number')
    .matches(/[a-zA-Z]/, 'Please add at least one letter')
    .matches(/[!@#$%^&*A-Z]/, 'Please add at least one special symbol or uppercase.');
}

/** The second entry of a new password, equal to the field `passwordField`. */
export function confirmPasswordRule(passwordField = 'password') {
  return yup
    .string()
    .required('Confirm password required')
    // a test, not oneOf: yup checks oneOf before required, and an empty field must read "required"
    .test('same-password', PASSWORD_MISMATCH_TEXT, (value, context) => value === context.parent[passwordField]);
}

/** The password and confirmation fields of a form whose `step` field decides when they are checked. */
export function newPasswordFieldsAt<Step>(isStep: (step: Step) => boolean) {
  return {
    password: yup.string().default('').when('step', { is: isStep, then: () => newPasswordRule() }),
    confirmPassword: yup.string().default('').when('step', { is: isStep, then: () => confirmPasswordRule() }),
  };
}
