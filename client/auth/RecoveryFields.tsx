import { Controller, type Control, type FieldErrors, type UseFormRegister } from 'react-hook-form';
import { SeedField } from '../kit/SeedField';
import { FieldError } from './formParts';
import { PasswordField } from './PasswordField';
import { PasswordLabel } from './PasswordTip';
import type { RecoveryForm } from './recoveryForm';
import { SAMPLE_PASSWORD } from './signInForm';

export function RecoveryPhraseField({ control, id, rows }: { control: Control<RecoveryForm>; id: string; rows: number }) {
  return (
    <Controller
      control={control}
      name="phrases"
      render={({ field, fieldState }) => (
        <SeedField
          id={id}
          label="Your Seed Phrase"
          rows={rows}
          autoFocus
          defaultValue={field.value}
          onChange={field.onChange}
          error={fieldState.error?.message}
        />
      )}
    />
  );
}

export function NewPasswordFields({
  register,
  errors,
  idPrefix,
}: {
  register: UseFormRegister<RecoveryForm>;
  errors: FieldErrors<RecoveryForm>;
  idPrefix: string;
}) {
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
          {...register('password')}
        />
        <FieldError message={errors.password?.message} />
      </div>
      <div className="field">
        <label htmlFor={`${idPrefix}-confirm`}>Confirm</label>
        <PasswordField
          id={`${idPrefix}-confirm`}
          autoComplete="new-password"
          placeholder={SAMPLE_PASSWORD}
          aria-invalid={Boolean(errors.confirmPassword)}
          {...register('confirmPassword')}
        />
        <FieldError message={errors.confirmPassword?.message} />
      </div>
    </>
  );
}
