import { yupResolver } from '@hookform/resolvers/yup';
import { useEffect, useRef, useState } from 'react';
import { Controller, useForm, type Resolver } from 'react-hook-form';
import { toast } from 'react-toastify';
import { FieldError } from '../auth/formParts';
import { userApi } from '../core/api/userApi';
import { LANDING_URL } from '../core/config';
import { isMobile } from '../core/device';
import type { TwoFactorSetupAnswer } from '../core/records';
import { CodeInput } from '../kit/CodeInput';
import { Modal } from '../kit/Modal';
import { Spinner } from '../kit/Spinner';
import {
  INVALID_SETUP_CODE_TEXT,
  SETTINGS_TWO_FACTOR_FORM_CANCEL_BTN_TITLE,
  SETTINGS_TWO_FACTOR_FORM_INFO,
  SETTINGS_TWO_FACTOR_FORM_INFO_MOBILE,
  SettingsSecurityTwoFactorSchema,
  type TwoFactorValues,
} from './twoFactorForm';
import { useRefreshProfile } from './useRefreshProfile';

const TWO_FACTOR_ARTICLE_URL = `${LANDING_URL}/blog/two-factor-authentication`;

/** The two-factor setup dialog: QR code, code check, done. Closing before the check leaves it off. */
export function SettingsSecurityTwoFactorForm({ onClose }: { onClose: () => void }) {
  const [setup2fa] = userApi.useSetup2faMutation();
  const [verify2fa] = userApi.useVerify2faMutation();
  const refreshProfile = useRefreshProfile();
  const [setup, setSetup] = useState<TwoFactorSetupAnswer | null>(null);
  const isStarted = useRef(false);
  const { control, handleSubmit, setValue, setError, watch, formState } = useForm<TwoFactorValues>({
    // Checked from the first submit on: a half-typed code is not an error yet.
    resolver: yupResolver(SettingsSecurityTwoFactorSchema) as Resolver<TwoFactorValues>,
    defaultValues: { step: 'qr', code: '' },
  });
  const step = watch('step');
  const info = (isMobile ? SETTINGS_TWO_FACTOR_FORM_INFO_MOBILE : SETTINGS_TWO_FACTOR_FORM_INFO)[step];
  const cancelTitle = SETTINGS_TWO_FACTOR_FORM_CANCEL_BTN_TITLE[step];

  // Each start makes a new secret: one per opening.
  useEffect(() => {
    if (isStarted.current) return;
    isStarted.current = true;
    void setup2fa().then((result) => {
      if (result.data) setSetup(result.data);
    });
  }, [setup2fa]);

  const submit = async (values: TwoFactorValues) => {
    if (values.step === 'qr') {
      setValue('step', 'code');
      return;
    }
    if (values.step !== 'code') return;
    const result = await verify2fa({ token: values.code });
    if ('error' in result) setError('code', { message: INVALID_SETUP_CODE_TEXT });
    else setValue('step', 'success');
    await refreshProfile();
  };

  const secondary = () => {
    if (step === 'code') {
      setValue('code', '');
      setValue('step', 'qr');
    } else onClose();
  };

  const copyKey = async () => {
    if (!setup) return;
    await navigator.clipboard.writeText(setup.secret);
    toast.success('Key copied to clipboard');
  };

  return (
    <Modal title={info.title} description={info.description} width={450} onClose={onClose} isShowClose>
      <form className="dialog-form" noValidate onSubmit={handleSubmit(submit)}>
        {step === 'qr' ? (
          <div className="two-factor-qr">
            {!setup ? (
              <Spinner size={32} />
            ) : isMobile ? (
              <>
                <code className="two-factor-secret">{setup.secret}</code>
                <button type="button" className="button-ghost" onClick={copyKey}>
                  Copy key
                </button>
              </>
            ) : (
              <img src={setup.qrcode} width={160} height={160} alt="QR code for the authenticator app" />
            )}
          </div>
        ) : null}

        {step === 'code' ? (
          <div className="field">
            <Controller
              control={control}
              name="code"
              render={({ field, fieldState }) => (
                <CodeInput
                  label="Verification code"
                  autoFocus
                  value={field.value}
                  onChange={field.onChange}
                  invalid={Boolean(fieldState.error)}
                />
              )}
            />
            <FieldError message={formState.errors.code?.message} />
          </div>
        ) : null}

        {step === 'success' ? (
          <div className="two-factor-success">
            <p>
              Velmor Mail will ask you to enter a verification code alongside your password every time you log into your
              account.
            </p>
            <p>You can turn Two-Factor Authentication anytime in Settings section.</p>
            <a href={TWO_FACTOR_ARTICLE_URL} target="_blank" rel="noreferrer">
              {isMobile ? 'Learn more about 2FA.' : 'Learn more about 2-Factor Authentication'}
            </a>
          </div>
        ) : null}

        <div className="dialog-actions">
          {cancelTitle ? (
            <button type="button" className="button-ghost" onClick={secondary}>
              {cancelTitle}
            </button>
          ) : null}
          {step === 'success' ? (
            <button type="button" onClick={onClose}>
              {isMobile ? 'Close' : 'Got it'}
            </button>
          ) : (
            <button type="submit" disabled={formState.isSubmitting || (step === 'qr' && !setup)}>
              {formState.isSubmitting ? <Spinner size={16} /> : null}
              Submit
            </button>
          )}
        </div>
      </form>
    </Modal>
  );
}
