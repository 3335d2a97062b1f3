import { Controller, type Control } from 'react-hook-form';
import { SeedField } from '../kit/SeedField';
import type { RecoveryForm } from './recoveryForm';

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
