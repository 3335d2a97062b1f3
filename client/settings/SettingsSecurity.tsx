import { useEffect, useRef, useState } from 'react';
import { userApi } from '../core/api/userApi';
import { isMobile } from '../core/device';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { uiSlice } from '../core/store/uiSlice';
import { removeDomenFromAddress } from '../core/text';
import { Sheet } from '../kit/Sheet';
import { Switch } from '../kit/Switch';
import { InfoTip } from '../kit/Tooltip';
import { SettingsSecurityTwoFactorForm } from './SettingsSecurityTwoFactorForm';
import { SettingsTitle } from './SettingsTitle';
import { useRefreshProfile } from './useRefreshProfile';

const TWO_FACTOR_TIP =
  '2-factor authentication (2FA) or 2-step verification is used for logging into account alongside the username as the second step giving you an additional protection.';

const VERIFY_REQUEST = {
  title: 'Verify your identity',
  description: 'To change verification method, you need to verify your access to the account.',
  width: 450,
};

/** Waits this long after the last keystroke before saving the authenticator's name. */
const NAME_SAVE_DELAY_MS = 500;

export function SettingsSecurity() {
  const dispatch = useAppDispatch();
  const profile = useAppSelector((state) => state.user.data);
  const password = useAppSelector((state) => state.user.password);
  const phrases = useAppSelector((state) => state.user.phrases);
  const [delete2fa] = userApi.useDelete2faMutation();
  const refreshProfile = useRefreshProfile();
  const [isSetupOpen, setIsSetupOpen] = useState(false);
  const isOn = Boolean(profile?.required2fa);

  const switchOff = async (verified: string) => {
    if (!profile || !phrases) return;
    const { getWallet } = await import('../crypto/wallet');
    const result = await getWallet(verified, phrases);
    if (result.success) {
      const username = removeDomenFromAddress(profile.address);
      // A refusal shows nothing: the profile fetched below tells the true state.
      await delete2fa({ username, signature: result.wallet.signMessage(username) });
    }
    await refreshProfile();
  };

  const toggle = (wanted: boolean) => {
    const proceed = (verified: string) => {
      if (wanted) setIsSetupOpen(true);
      else void switchOff(verified);
    };
    if (password) proceed(password);
    else dispatch(uiSlice.actions.verifyPassword({ ...VERIFY_REQUEST, onSuccess: (typed) => proceed(String(typed)) }));
  };

  return (
    <div className="settings-section">
      <SettingsTitle>Security</SettingsTitle>
      <div className="settings-row">
        <div className="settings-row-text">
          <h3 className="settings-row-title">
            Two-Factor Authentication
            {isMobile ? <TwoFactorInfoSheetButton /> : <InfoTip content={TWO_FACTOR_TIP} />}
          </h3>
          <p className="settings-hint">
            Enable 2FA via mobile app to add an extra layer of security
            {isMobile ? null : <br />}
            {' to your account'}
          </p>
        </div>
        <Switch checked={isOn} onChange={toggle} label="Two-Factor Authentication" disabled={!profile} />
      </div>
      {isOn ? <AuthenticatorRow initial={profile?.authenticatorApp ?? ''} /> : null}
      {isSetupOpen ? <SettingsSecurityTwoFactorForm onClose={() => setIsSetupOpen(false)} /> : null}
    </div>
  );
}

/** On phones the tip is a sheet opened from the info button. */
function TwoFactorInfoSheetButton() {
  const [isOpen, setIsOpen] = useState(false);
  return (
    <>
      <button type="button" className="kit-info" aria-label="What is 2FA" onClick={() => setIsOpen(true)}>
        i
      </button>
      {isOpen ? (
        <Sheet title="What is 2FA" description={TWO_FACTOR_TIP} onClose={() => setIsOpen(false)}>
          <div className="dialog-actions">
            <button type="button" onClick={() => setIsOpen(false)}>
              Got it!
            </button>
          </div>
        </Sheet>
      ) : null}
    </>
  );
}

/** The authenticator's name: shown as typed, saved half a second after the last keystroke when not empty. */
function AuthenticatorRow({ initial }: { initial: string }) {
  const dispatch = useAppDispatch();
  const refreshProfile = useRefreshProfile();
  const [name, setName] = useState(initial);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => () => clearTimeout(timer.current), []);

  const change = (value: string) => {
    setName(value);
    clearTimeout(timer.current);
    if (!value) return;
    timer.current = setTimeout(async () => {
      const request = dispatch(userApi.endpoints.updateProfile.initiate({ authenticatorApp: value }, { forceRefetch: true }));
      await request;
      request.unsubscribe();
      await refreshProfile();
    }, NAME_SAVE_DELAY_MS);
  };

  return (
    <div className="settings-row">
      <div className="settings-row-text">
        <h3>
          <label htmlFor="settings-authenticator">Authenticator App</label>
        </h3>
        <p className="settings-hint">Enter an authenticator name to remember it if you use multiple</p>
      </div>
      <input
        id="settings-authenticator"
        className="settings-input"
        placeholder="e.g. Google OTP"
        value={name}
        onChange={(event) => change(event.target.value)}
      />
    </div>
  );
}
