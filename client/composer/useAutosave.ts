import { useEffect, useRef } from 'react';
import { useWatch, type UseFormReturn } from 'react-hook-form';
import { useStore } from 'react-redux';
import { useAppDispatch, type RootState } from '../core/store/store';
import { getBodyFromComposerValues } from './composerBody';
import { refreshSelectedList, saveDraft } from './composerRequests';
import { AUTOSAVE_DELAY_MS, type ComposerValues } from './composerValues';

const WATCHED = ['from', 'to', 'cc', 'bcc', 'html', 'subject', 'attachments'] as const;

// Key order differs between what the form was given and what it holds.
function canonical(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(canonical);
  if (value && typeof value === 'object') {
    return Object.fromEntries(
      Object.entries(value)
        .filter(([, entry]) => entry !== undefined)
        .sort(([a], [b]) => a.localeCompare(b))
        .map(([key, entry]) => [key, canonical(entry)]),
    );
  }
  return value;
}

export const sameValues = (a: unknown, b: unknown) => JSON.stringify(canonical(a)) === JSON.stringify(canonical(b));

/**
 * Saves the form as a draft one second after the last change of a watched field. `settle` cancels a
 * save not yet started and waits for one under way, so that a send knows which draft it replaces.
 */
export function useAutosave(form: UseFormReturn<ComposerValues>, enabled = true) {
  const dispatch = useAppDispatch();
  const store = useStore<RootState>();
  const watched = useWatch({ control: form.control, name: WATCHED as unknown as (keyof ComposerValues)[] });
  const key = JSON.stringify(watched);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const saving = useRef<Promise<void>>(Promise.resolve());

  const save = async () => {
    const values = form.getValues();
    if (values.isLoading || sameValues(values, form.formState.defaultValues)) return;
    try {
      const body = getBodyFromComposerValues({ ...values, isDraft: true, toast: false, encryption: null });
      const draft = { ...body, ...(body.to ? { to: body.to.map(({ address, name }) => ({ address, name: name || address })) } : {}) };
      const saved = await saveDraft(dispatch, draft);
      form.setValue('replaceDraftId', saved.id);
      form.setValue('mailbox', saved.mailbox);
      await refreshSelectedList(dispatch, store.getState, true);
    } catch (error) {
      // The next change tries again.
      console.error('Failed to save draft: ', error);
    }
  };

  useEffect(() => {
    if (!enabled) return;
    clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      saving.current = save();
    }, AUTOSAVE_DELAY_MS);
    return () => clearTimeout(timer.current);
  }, [key, enabled]);

  const settle = () => {
    clearTimeout(timer.current);
    return saving.current;
  };
  return { settle };
}
