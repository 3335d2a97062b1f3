// Rules and counts of alias creation and the alias edit form.
import * as yup from 'yup';
import type { Address } from '../core/records';
import { removeDomenFromAddress } from '../core/text';

export type CreateAddressStep = 'password' | 'type' | 'short' | 'hide' | 'alias';

export interface CreateAddressValues {
  step: CreateAddressStep;
  password: string;
  username: string;
  name: string;
  period: string;
  priceId: string;
  shortAddress: string;
  hideMyEmail: string;
  label: string;
  isSuccess: boolean;
}

export const FREE_ALIAS_SLOTS = 10;
export const WRONG_ACCOUNT_PASSWORD_TEXT = 'Wrong account password';
export const USERNAME_TAKEN_TEXT = 'This username is already taken';
export const ALIAS_TAKEN_TEXT = 'This username (alias) is already taken. Choose a different one';
export const OUT_OF_ALIASES_TEXT = 'You’ve run out of free aliases';

/** The step after the password: the choice of address type when the caller asks for it, else the alias form. */
export function stepAfterPassword(defaultStep: unknown): CreateAddressStep {
  return defaultStep === 'type' ? 'type' : 'alias';
}

export function initialCreateAddressValues(password: string | null, defaultStep?: unknown): CreateAddressValues {
  return {
    step: password ? stepAfterPassword(defaultStep) : 'password',
    password: password ?? '',
    username: '',
    name: '',
    period: '365',
    priceId: '',
    shortAddress: '',
    hideMyEmail: '',
    label: '',
    isSuccess: false,
  };
}

/** A user name's rules after the required one; the alias step adds a length limit before them. */
function userNameRules(field: yup.StringSchema<string, yup.AnyObject, any, any>) {
  return field
    .matches(/^[a-z0-9.]*$/, 'Please use only letters, digits and dot symbol “.”')
    .test('no-double-dot', 'Username cannot contain consecutive periods', (value) => !(value ?? '').includes('..'))
    .test('a-letter', 'Username must contain at least one letter', (value) => !/^\d+$/.test(value ?? ''))
    .test('dot-edges', 'Username can\u2019t contain period as first or last symbol', (value) => !/^\.|\.$/.test(value ?? ''));
}

const onSteps =
  (...steps: CreateAddressStep[]) =>
  (step: CreateAddressStep) =>
    steps.includes(step);

export const AddressCreateSchema = yup.object({
  step: yup.mixed<CreateAddressStep>().oneOf(['password', 'type', 'short', 'hide', 'alias']).required(),
  password: yup
    .string()
    .default('')
    .when('step', { is: onSteps('password'), then: (field) => field.required('The field cannot be empty') }),
  username: yup
    .string()
    .default('')
    .when('step', {
      is: onSteps('alias'),
      then: (field) => userNameRules(field.required('Username is required!').max(30, 'Username must be 30 characters or fewer')),
    }),
  name: yup
    .string()
    .default('')
    .when('step', { is: onSteps('alias', 'short'), then: (field) => field.required('Name is required!') }),
  shortAddress: yup
    .string()
    .default('')
    .when('step', { is: onSteps('short'), then: (field) => userNameRules(field.required('Username is required!')) }),
  period: yup
    .string()
    .default('365')
    .when('step', { is: onSteps('short'), then: (field) => field.oneOf(['365', '1095']).required() }),
  priceId: yup
    .string()
    .default('')
    .when('step', { is: onSteps('short'), then: (field) => field.required() }),
  hideMyEmail: yup
    .string()
    .default('')
    .when('step', { is: onSteps('hide'), then: (field) => field.required() }),
  label: yup
    .string()
    .default('')
    .when('step', { is: onSteps('hide'), then: (field) => field.max(30, 'Label must be 30 characters or fewer') }),
  isSuccess: yup.boolean().default(false),
});

export interface AliasManageValues {
  name: string;
  address: string;
  note: string;
  active: boolean;
}

export const SettingsAliasManageSchema = yup.object({
  name: yup
    .string()
    .default('')
    .min(1, 'Username must be at least 1 characters')
    .max(100, 'Username must be at most 100 characters')
    .required('This field is required'),
  address: yup
    .string()
    .default('')
    .transform((value: string) => removeDomenFromAddress(value ?? ''))
    .required('Address is required!')
    .matches(/^[a-z0-9.]*$/, 'Sorry, only letters (a-z),  numbers (0-9), and periods (.)')
    .test('no-double-dot', 'Sorry, your username cannot contain consecutive periods', (value) => !(value ?? '').includes('..'))
    .test(
      'dot-edges',
      'Sorry, your username cannot contain periods as a first and last symbol',
      (value) => !/^\.|\.$/.test(value ?? ''),
    ),
  note: yup.string().default(''),
  active: yup.boolean().default(true),
});

/** Used free slots: addresses without a subscription, less the main address, shown at most as the slot count. */
export function usedAliasSlots(defaultAliasesCount: number): number {
  return Math.min(Math.max(defaultAliasesCount - 1, 0), FREE_ALIAS_SLOTS);
}

export function hasFreeAliasSlot(defaultAliasesCount: number): boolean {
  return defaultAliasesCount - 1 < FREE_ALIAS_SLOTS;
}

/** Active aliases before inactive ones; otherwise the service's order. */
export function orderAliases(addresses: readonly Address[]): Address[] {
  const others = addresses.filter((address) => !address.main);
  return [...others.filter((address) => address.active), ...others.filter((address) => !address.active)];
}
