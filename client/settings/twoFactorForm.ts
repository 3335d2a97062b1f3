// Steps, texts and rules of the two-factor setup dialog.
import * as yup from 'yup';

export type TwoFactorStep = 'qr' | 'code' | 'success';

export interface TwoFactorValues {
  step: TwoFactorStep;
  code: string;
}

interface StepInfo {
  title: string;
  description?: string;
}

export const SETTINGS_TWO_FACTOR_FORM_INFO: Record<TwoFactorStep, StepInfo> = {
  qr: {
    title: 'Turn on 2FA',
    description:
      'You can use any authenticator app, e.g. Google Authenticator, 2FAS, Microsoft, Cisco etc. Just scan QR code through that app.',
  },
  code: { title: 'Verify code', description: 'Enter the 6-digit code from authenticator app.' },
  success: { title: '2-Factor Authentication is enabled' },
};

export const SETTINGS_TWO_FACTOR_FORM_INFO_MOBILE: Record<TwoFactorStep, StepInfo> = {
  qr: {
    title: 'Turn on 2FA',
    description:
      'You can use any authentication app, e.g. Google Authenticator, 2FAS, Microsoft, Cisco etc.. Copy this key and paste it into the chosen app.',
  },
  code: SETTINGS_TWO_FACTOR_FORM_INFO.code,
  success: { title: '2FA is enabled' },
};

export const SETTINGS_TWO_FACTOR_FORM_CANCEL_BTN_TITLE: Record<TwoFactorStep, string | null> = {
  qr: 'Cancel',
  code: 'Back',
  success: null,
};

export const INVALID_SETUP_CODE_TEXT = 'Invalid code';

export const SettingsSecurityTwoFactorSchema = yup.object({
  step: yup.mixed<TwoFactorStep>().oneOf(['qr', 'code', 'success']).required(),
  code: yup
    .string()
    .default('')
    .when('step', {
      is: 'code',
      then: (field) => field.required('This field cannot be empty').length(6, 'Must be exactly 6 characters'),
    }),
});
