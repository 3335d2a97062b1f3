import { useEffect, useRef, useState } from 'react';
import { FieldError } from '../auth/formParts';
import { useAppSelector } from '../core/store/store';
import { visibleNameError } from './accountForms';
import { useUpdateProfile } from './useUpdateProfile';

/** Waits this long after the last keystroke before checking and saving the name. */
const NAME_SAVE_DELAY_MS = 500;

export function SettingsAccountUsername() {
  const initial = useAppSelector((state) => state.user.data?.name ?? '');
  const updateProfile = useUpdateProfile();
  const [name, setName] = useState(initial);
  const [error, setError] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const save = useRef(updateProfile);
  save.current = updateProfile;

  useEffect(() => () => clearTimeout(timer.current), []);

  const change = (value: string) => {
    setName(value);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      const failed = visibleNameError(value);
      setError(failed);
      if (!failed) void save.current({ name: value.trim() });
    }, NAME_SAVE_DELAY_MS);
  };

  return (
    <div className="settings-row settings-row-top">
      <div className="settings-row-text">
        <h3>
          <label htmlFor="settings-visible-name">Visible name</label>
        </h3>
      </div>
      <div className="settings-field">
        <input
          id="settings-visible-name"
          className="settings-input"
          value={name}
          aria-invalid={error ? true : undefined}
          onChange={(event) => change(event.target.value)}
        />
        <FieldError message={error ?? undefined} />
      </div>
    </div>
  );
}
