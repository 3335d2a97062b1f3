import type { UseFormReturn } from 'react-hook-form';
import { toast } from 'react-toastify';
import { FieldError } from '../../auth/formParts';
import { PasswordField } from '../../auth/PasswordField';
import type { EncryptDetails } from '../../core/store/uiSlice';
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

/** The password (with its copy button) and the optional hint. */
export function EncryptPasswordFields({ form, idPrefix }: { form: UseFormReturn<PasswordAndHint>; idPrefix: string }) {
  const { register, formState, getValues } = form;
  return (
    <>
      <div className="field">
        <label className="dialog-label" htmlFor={`${idPrefix}-password`}>
          Password <InfoTip content="The recipient will enter this password to unlock the letter." />
        </label>
        <div className="encrypt-password-row">
          <PasswordField
            id={`${idPrefix}-password`}
            autoFocus
            autoComplete="new-password"
            placeholder="Enter password"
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
        <label className="dialog-label" htmlFor={`${idPrefix}-hint`}>
          Password hint <span className="encrypt-optional">Optional</span>
          <InfoTip content="Set a hint that gives a clue to the password without revealing it directly." />
        </label>
        <input id={`${idPrefix}-hint`} autoComplete="off" placeholder="Enter password hint" {...register('hint')} />
      </div>
    </>
  );
}
