import type { UseFormReturn } from 'react-hook-form';
import { ComposerFrom } from './ComposerFrom';
import { ComposerRecipient } from './ComposerRecipient';
import type { ComposerValues } from './composerValues';

interface ComposerFieldProps {
  type: string;
  form: UseFormReturn<ComposerValues>;
  isInline?: boolean;
  readOnly?: boolean;
}

/** The sender field for "from", the recipient field for "to", "cc" and "bcc", nothing otherwise. */
export function ComposerField({ type, form, isInline = false, readOnly = false }: ComposerFieldProps) {
  if (type === 'from') return <ComposerFrom form={form} isInline={isInline} />;
  if (type === 'to' || type === 'cc' || type === 'bcc') return <ComposerRecipient type={type} form={form} readOnly={readOnly} />;
  return null;
}
