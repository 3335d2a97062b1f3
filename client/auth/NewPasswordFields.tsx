import type { UseFormRegisterReturn } from 'react-hook-form';
import { FieldError } from './formParts';
import { PasswordField } from './PasswordField';
import { PasswordLabel } from './PasswordTip';
import { SAMPLE_PASSWORD } from './signInForm';

export interface NewPasswordFieldsProps {
  idPrefix: string;
  password: UseFormRegisterReturn;
  confirm: UseFormRegisterReturn;
  errors: { password?: string; confirm?: string };
}

/** "Password" with the strong-password tip, and "Confirm". */
export function NewPasswordFields({ idPrefix, password, confirm, errors }: NewPasswordFieldsProps) {
  return (
    <>
      <div className="field">
        <PasswordLabel htmlFor={`${idPrefix}-password`}>Password</PasswordLabel>
        <PasswordField
          id={`${idPrefix}-password`}
          autoFocus
          autoComplete="new-password"
          placeholder={SAMPLE_PASSWORD}
          aria-invalid={Boolean(errors.password)}
          {...password}
        />
        <FieldError message={errors.password} />
      </div>
      <div className="field">
        <label htmlFor={`${idPrefix}-confirm`}>Confirm</label>
        <PasswordField
          id={`${idPrefix}-confirm`}
          autoComplete="new-password"
          placeholder={SAMPLE_PASSWORD}
          aria-invalid={Boolean(errors.confirm)}
          {...confirm}
        />
        <FieldError message={errors.confirm} />
      </div>
    </>
  );
}
