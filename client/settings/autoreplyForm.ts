// Values, rules and the saved record of the automatic-reply form.
import * as yup from 'yup';
import type { Address, Autoreply } from '../core/records';

export const EMPTY_FIELD_TEXT = 'This field cannot be empty';
export const DEFAULT_AUTOREPLY_SUBJECT = 'Autoreply';

export interface AutoreplyValues {
  start: string;
  end: string;
  addresses: string[];
  subject: string;
  html: string;
}

export const SettingsAutoreplySchema = yup.object({
  start: yup.string().default('').required(EMPTY_FIELD_TEXT),
  end: yup.string().default(''),
  addresses: yup.array(yup.string().required()).required(EMPTY_FIELD_TEXT),
  subject: yup.string().default(''),
  html: yup
    .string()
    .default('')
    .required(EMPTY_FIELD_TEXT)
    // an editor left empty still holds one line break
    .test('not-empty', EMPTY_FIELD_TEXT, (value) => (value ?? '').replace(/\n|<br\s*\/?>/i, '').trim() !== ''),
});

export function initialAutoreplyValues(record: Autoreply, addresses: readonly Address[], now = new Date()): AutoreplyValues {
  return {
    start: record.start || now.toISOString(),
    end: record.end ?? '',
    addresses: record.addresses?.length ? [...record.addresses] : addresses.map((address) => address.id),
    subject: record.subject ?? '',
    html: record.html ?? '',
  };
}

/** The record to save: fields the form does not know, `enabled` included, go back as loaded. */
export function buildAutoreply(record: Autoreply, values: AutoreplyValues): Autoreply {
  return {
    ...record,
    start: values.start,
    end: values.end || null,
    addresses: values.addresses,
    subject: values.subject || DEFAULT_AUTOREPLY_SUBJECT,
    html: values.html,
  };
}

/** A day chosen as the first day: its local midnight, in UTC. */
export function startOfChosenDay(day: Date): string {
  return new Date(day.getFullYear(), day.getMonth(), day.getDate()).toISOString();
}

/** A day chosen as the last day on desktop: its last local millisecond, in UTC. */
export function endOfChosenDay(day: Date): string {
  return new Date(day.getFullYear(), day.getMonth(), day.getDate(), 23, 59, 59, 999).toISOString();
}

/** One address chosen or un-chosen; the last chosen one stays. */
export function toggleAddress(chosen: readonly string[], id: string): string[] {
  if (!chosen.includes(id)) return [...chosen, id];
  return chosen.length > 1 ? chosen.filter((item) => item !== id) : [...chosen];
}

/** The "All Aliases" row: un-chooses all when all are chosen, otherwise chooses all. */
export function toggleAllAddresses(chosen: readonly string[], addresses: readonly Address[]): string[] {
  const all = addresses.map((address) => address.id);
  return all.every((id) => chosen.includes(id)) ? [] : all;
}

/** The text of the "From" field. */
export function chosenAddressesText(chosen: readonly string[], addresses: readonly Address[]): string {
  if (chosen.length === 1) {
    const address = addresses.find((item) => item.id === chosen[0]);
    return address?.name || address?.address || '';
  }
  if (addresses.length > 0 && addresses.every((address) => chosen.includes(address.id))) return `All Aliases (${addresses.length})`;
  return `${chosen.length} aliases`;
}

/** The "From" search on phones: the address holds the lower-cased text, or the lower-cased name does. */
export function matchesAddressSearch(address: Address, text: string): boolean {
  const wanted = text.toLowerCase();
  return address.address.includes(wanted) || (address.name ?? '').toLowerCase().includes(wanted);
}
