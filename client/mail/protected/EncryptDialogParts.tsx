import { useState } from 'react';
import type { UseFormReturn } from 'react-hook-form';
import { toast } from 'react-toastify';
import { FieldError } from '../../auth/formParts';
import { PasswordField } from '../../auth/PasswordField';
import { isMobile } from '../../core/device';
import type { EncryptDetails } from '../../core/store/uiSlice';
import { DialogActions } from '../../kit/DialogActions';
import { Sheet, SHEET_LEVEL } from '../../kit/Sheet';
import { Spinner } from '../../kit/Spinner';
import { InfoTip } from '../../kit/Tooltip';
import './protectedDialogs.css';

export const ENCRYPT_DESCRIPTION = 'Send an encrypted email to a non-Velmor Mail email address';

type Party = EncryptDetails['from'];
const partiesText = (parties: readonly Party[]) => parties.map((party) => party.address).join(', ');

/** Who the message goes to and what it is about. */
export function EncryptDetailsBlock({ details }: { details: EncryptDetails | undefined }) {
  if (!details) return null;
  const rows: [string, string][] = [
    ['To:', partiesText(details.to)],
    ['Cc:', partiesText(details.cc)],
    ['Bcc:', partiesText(details.bcc)],
    ['Subject:', details.subject || 'No subject'],
  ];
  return (
    <div className="encrypt-details" data-testid="encrypt-details">
      <div className="encrypt-details-from">
        <span className="encrypt-details-label">From</span>
        {details.from.name ? <strong>{details.from.name}</strong> : null}
        <span>{details.from.address}</span>
      </div>
      {rows.map(([label, value]) => (
        <div key={label} className="encrypt-details-row">
          <span className="encrypt-details-label">{label}</span>
          <span>{value}</span>
        </div>
      ))}
    </div>
  );
}

export interface PasswordAndHint {
  password: string;
  hint: string;
}

function copyPassword(password: string) {
  const clipboard = navigator.clipboard as Clipboard | undefined;
  if (!clipboard || !password) return;
  clipboard.writeText(password).then(
    () => toast.success('Password copied to clipboard'),
    (error: unknown) => console.warn('Could not copy the password', error),
  );
}

/** A sample for the phone's password placeholder. */
export const SAMPLE_PASSWORD = 'Purple Otter';
/** Sheets opened from a protection dialog, which is itself a sheet on phones. */
export const DIALOG_SHEET_LEVEL = SHEET_LEVEL + 2;

/** The phone's hint label opens an example of a good hint. */
function HintExampleButton() {
  const [isOpen, setIsOpen] = useState(false);
  return (
    <>
      <button type="button" className="kit-info" aria-label="Hint example" onClick={() => setIsOpen(true)}>
        i
      </button>
      {isOpen ? (
        <Sheet title="Your password hint" level={DIALOG_SHEET_LEVEL} onClose={() => setIsOpen(false)}>
          <p className="encrypt-hint-example">Our old joke about Uncle Ben’s from good old times in the village, you know:)</p>
        </Sheet>
      ) : null}
    </>
  );
}

/**
 * The password (with its copy button) and the optional hint. `mobileHintPlaceholder` is the hint's
 * placeholder on phones, which differs between the two dialogs.
 */
export function EncryptPasswordFields({
  form,
  idPrefix,
  mobileHintPlaceholder,
}: {
  form: UseFormReturn<PasswordAndHint>;
  idPrefix: string;
  mobileHintPlaceholder: string;
}) {
  const { register, formState, getValues } = form;
  return (
    <>
      <div className="field">
        <label className="dialog-label" htmlFor={`${idPrefix}-password`}>
          {isMobile ? 'Create password' : <>Password <InfoTip content="The recipient will enter this password to unlock the letter." /></>}
        </label>
        <div className="encrypt-password-row">
          <PasswordField
            id={`${idPrefix}-password`}
            autoFocus
            autoComplete="new-password"
            placeholder={isMobile ? `e.g. ${SAMPLE_PASSWORD}` : 'Enter password'}
            aria-invalid={Boolean(formState.errors.password)}
            {...register('password')}
          />
          <button type="button" className="encrypt-copy" aria-label="Copy password" onClick={() => copyPassword(getValues('password'))}>
            Copy
          </button>
        </div>
        <FieldError message={formState.errors.password?.message} />
      </div>
      <div className="field">
        <div className="encrypt-label-row">
          <label className="dialog-label" htmlFor={`${idPrefix}-hint`}>
            {isMobile ? 'Hint to password' : 'Password hint'} <span className="encrypt-optional">Optional</span>
            {isMobile ? null : <InfoTip content="Set a hint that gives a clue to the password without revealing it directly." />}
          </label>
          {isMobile ? <HintExampleButton /> : null}
        </div>
        <input
          id={`${idPrefix}-hint`}
          autoComplete="off"
          placeholder={isMobile ? mobileHintPlaceholder : 'Enter password hint'}
          {...register('hint')}
        />
      </div>
    </>
  );
}

/** Desktop: "Back to edit" and "Send". Phones: only "Set encryption", the sheet closing as the way back. */
export function EncryptDialogActions({ onCancel, isSubmitting }: { onCancel: () => void; isSubmitting: boolean }) {
  if (!isMobile) return <DialogActions onCancel={onCancel} cancelLabel="Back to edit" submit="Send" isSubmitting={isSubmitting} />;
  return (
    <div className="dialog-actions">
      <button type="submit" disabled={isSubmitting}>
        {isSubmitting ? <Spinner size={16} /> : null}
        Set encryption
      </button>
    </div>
  );
}
