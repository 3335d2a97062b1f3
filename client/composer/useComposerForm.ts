import { yupResolver } from '@hookform/resolvers/yup';
import { useEffect, useMemo } from 'react';
import { useForm, type Resolver } from 'react-hook-form';
import type { ComposerEntry } from '../core/store/composerSlice';
import { useAppSelector } from '../core/store/store';
import { ComposerSchema } from './composerSchema';
import type { ComposerValues } from './composerValues';
import { COMPOSER_DEFAULT_HTML } from './editorSettings';

export const composerResolver = yupResolver(ComposerSchema as never) as unknown as Resolver<ComposerValues>;

/**
 * The form of a composer window or of the phone composer. It opens on the defaults overlaid by the
 * entry's values, and is reset to exactly those values whenever they change and are not a loading
 * placeholder. The phone composer gives a placeholder an empty body.
 */
export function useComposerForm(entry: ComposerEntry, { emptyPlaceholderBody = false } = {}) {
  const profile = useAppSelector((state) => state.user.data);
  const values = entry.defaultValues as ComposerValues;
  const hasValues = Object.keys(values).length > 0;
  const defaults = useMemo<ComposerValues>(
    () => ({
      from: { address: profile?.address ?? '', name: profile?.name ?? '' },
      to: [],
      subject: '',
      toast: true,
      encryption: null,
      cc: [],
      bcc: [],
      attachments: [],
      html: emptyPlaceholderBody && values.isLoading ? '' : COMPOSER_DEFAULT_HTML,
      ...values,
    }),
    [],
  );
  const form = useForm<ComposerValues>({ mode: 'all', resolver: composerResolver, defaultValues: defaults });

  // New values from the list (a draft arriving for its placeholder) replace the form whole.
  useEffect(() => {
    if (hasValues && !values.isLoading) form.reset(values);
  }, [entry.defaultValues]);

  // A new message learns its sender once the profile has arrived.
  useEffect(() => {
    if (profile && !form.getValues('from')?.address) {
      form.resetField('from', { defaultValue: { address: profile.address, name: profile.name ?? '' } });
    }
  }, [profile]);

  return form;
}
