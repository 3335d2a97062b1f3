import { describe, expect, it } from 'vitest';
import type { Address } from '../core/records';
import {
  AddressCreateSchema,
  hasFreeAliasSlot,
  initialCreateAddressValues,
  orderAliases,
  SettingsAliasManageSchema,
  usedAliasSlots,
  type CreateAddressValues,
} from './aliasForms';

function firstError(schema: { validateSync(value: unknown): unknown }, values: unknown): string | null {
  try {
    schema.validateSync(values);
    return null;
  } catch (error) {
    return (error as Error).message;
  }
}

const aliasStep = (change: Partial<CreateAddressValues>) => ({ ...initialCreateAddressValues('pw'), username: 'my.alias', name: 'Me', ...change });

describe('create-address form', () => {
  it.each<[string | null, unknown, Partial<CreateAddressValues>]>([
    ['secret', undefined, { step: 'alias', password: 'secret' }],
    ['secret', 'alias', { step: 'alias' }],
    ['secret', 'type', { step: 'type' }],
    ['secret', 'short', { step: 'alias' }],
    [null, 'type', { step: 'password', password: '' }],
    [null, undefined, { step: 'password', password: '' }],
  ])('with password %j and caller step %j it starts at %j', (password, defaultStep, start) => {
    expect(initialCreateAddressValues(password, defaultStep)).toMatchObject({ period: '365', ...start });
  });

  it.each<[string, Partial<CreateAddressValues>, string | null]>([
    ['a good alias', {}, null],
    ['a four-letter alias', { username: 'abcd' }, null],
    ['no username', { username: '' }, 'Username is required!'],
    ['31 characters', { username: 'a'.repeat(31) }, 'Username must be 30 characters or fewer'],
    ['upper case', { username: 'Alias' }, 'Please use only letters, digits and dot symbol “.”'],
    ['a hyphen', { username: 'my-alias' }, 'Please use only letters, digits and dot symbol “.”'],
    ['two dots', { username: 'my..alias' }, 'Username cannot contain consecutive periods'],
    ['digits only', { username: '12345' }, 'Username must contain at least one letter'],
    ['a leading dot', { username: '.alias' }, 'Username can’t contain period as first or last symbol'],
    ['a trailing dot', { username: 'alias.' }, 'Username can’t contain period as first or last symbol'],
    ['no name', { name: '' }, 'Name is required!'],
    ['the password step without a password', { step: 'password', password: '', username: '' }, 'The field cannot be empty'],
    ['the password step ignores alias fields', { step: 'password', password: 'x', username: '', name: '' }, null],
    ['a long short address', { step: 'short', shortAddress: 'a'.repeat(40), priceId: 'p', username: '' }, null],
    ['a short address with two dots', { step: 'short', shortAddress: 'a..b', priceId: 'p' }, 'Username cannot contain consecutive periods'],
    ['a short address without a name', { step: 'short', shortAddress: 'ab', priceId: 'p', name: '' }, 'Name is required!'],
    ['a short address without a price', { step: 'short', shortAddress: 'ab', priceId: '' }, 'priceId is a required field'],
    ['a short address for two years', { step: 'short', shortAddress: 'ab', priceId: 'p', period: '730' }, 'period must be one of the following values: 365, 1095'],
    ['a hide label of 31', { step: 'hide', hideMyEmail: 'h', label: 'l'.repeat(31) }, 'Label must be 30 characters or fewer'],
  ])('%s', (_name, change, message) => {
    expect(firstError(AddressCreateSchema, aliasStep(change))).toBe(message);
  });
});

describe('alias edit form', () => {
  const alias = { name: 'Work', address: 'work.box@velmor.test', note: '', active: true };
  it.each<[string, Partial<typeof alias>, string | null]>([
    ['an alias as loaded', {}, null],
    ['no name', { name: '' }, 'Username must be at least 1 characters'],
    ['a 101-character name', { name: 'n'.repeat(101) }, 'Username must be at most 100 characters'],
    ['an empty address', { address: '@velmor.test' }, 'Address is required!'],
    ['a hyphen in the address', { address: 'work-box@velmor.test' }, 'Sorry, only letters (a-z),  numbers (0-9), and periods (.)'],
    ['two dots', { address: 'work..box@velmor.test' }, 'Sorry, your username cannot contain consecutive periods'],
    ['a trailing dot', { address: 'work.@velmor.test' }, 'Sorry, your username cannot contain periods as a first and last symbol'],
  ])('%s', (_name, change, message) => {
    expect(firstError(SettingsAliasManageSchema, { ...alias, ...change })).toBe(message);
  });
});

describe('free alias slots', () => {
  it.each([
    [1, 0, true],
    [5, 4, true],
    [10, 9, true],
    [11, 10, false],
    [14, 10, false],
    [0, 0, true],
  ])('%i addresses without subscription use %i slots (free left: %s)', (count, used, free) => {
    expect(usedAliasSlots(count)).toBe(used);
    expect(hasFreeAliasSlot(count)).toBe(free);
  });

  it('lists active aliases before inactive ones, without the main address', () => {
    const make = (id: string, active: boolean, main = false): Address => ({ id, address: `${id}@velmor.test`, active, main });
    expect(orderAliases([make('m', true, true), make('a', false), make('b', true), make('c', false), make('d', true)]).map((a) => a.id)).toEqual([
      'b',
      'd',
      'a',
      'c',
    ]);
  });
});
