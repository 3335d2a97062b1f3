import { describe, expect, it } from 'vitest';
import type { Address, Autoreply } from '../core/records';
import {
  buildAutoreply,
  chosenAddressesText,
  endOfChosenDay,
  initialAutoreplyValues,
  matchesAddressSearch,
  SettingsAutoreplySchema,
  startOfChosenDay,
  toggleAddress,
  toggleAllAddresses,
  type AutoreplyValues,
} from './autoreplyForm';

const addresses: Address[] = [
  { id: 'a1', address: 'main@velmor.test', name: 'Main', active: true, main: true },
  { id: 'a2', address: 'work@velmor.test', name: '', active: true, main: false },
  { id: 'a3', address: 'shop@velmor.test', name: 'Shop', active: false, main: false },
];
const record: Autoreply = { enabled: true, start: '', end: null, addresses: [], subject: '', html: '', kept: 7 };

describe('autoreply form', () => {
  it('starts from the record, or now and every address', () => {
    const now = new Date('2026-03-01T10:00:00Z');
    expect(initialAutoreplyValues(record, addresses, now)).toEqual({
      start: '2026-03-01T10:00:00.000Z',
      end: '',
      addresses: ['a1', 'a2', 'a3'],
      subject: '',
      html: '',
    });
    const saved = { ...record, start: '2026-01-01T00:00:00.000Z', end: '2026-02-01T00:00:00.000Z', addresses: ['a2'] };
    expect(initialAutoreplyValues(saved, addresses, now)).toMatchObject({ start: saved.start, end: saved.end, addresses: ['a2'] });
  });

  it.each<[string, Partial<AutoreplyValues>, string | null]>([
    ['a message', { html: '<p>Away</p>' }, null],
    ['no message', { html: '' }, 'This field cannot be empty'],
    ['a single line break', { html: '\n' }, 'This field cannot be empty'],
    ['an editor line break', { html: '<br>' }, 'This field cannot be empty'],
    ['no start', { start: '', html: 'x' }, 'This field cannot be empty'],
    ['an empty address list', { addresses: [], html: 'x' }, null],
  ])('validates %s', (_name, change, message) => {
    const values = { start: '2026-03-01T00:00:00.000Z', end: '', addresses: ['a1'], subject: '', html: '', ...change };
    let error: string | null = null;
    try {
      SettingsAutoreplySchema.validateSync(values);
    } catch (failure) {
      error = (failure as Error).message;
    }
    expect(error).toBe(message);
  });

  it('saves the whole record with the default subject and a null end, keeping enabled', () => {
    const values = { start: 's', end: '', addresses: [], subject: '', html: '<p>x</p>' };
    expect(buildAutoreply(record, values)).toEqual({
      enabled: true,
      start: 's',
      end: null,
      addresses: [],
      subject: 'Autoreply',
      html: '<p>x</p>',
      kept: 7,
    });
  });

  it('stores a chosen first day at local midnight and a last day at its last millisecond', () => {
    const day = new Date(2026, 4, 17, 15, 30);
    expect(new Date(startOfChosenDay(day)).getTime()).toBe(new Date(2026, 4, 17).getTime());
    expect(new Date(endOfChosenDay(day)).getTime()).toBe(new Date(2026, 4, 17, 23, 59, 59, 999).getTime());
    expect(endOfChosenDay(day)).toMatch(/Z$/);
  });

  it.each<[string, string[], string[]]>([
    ['adds an address', ['a1'], ['a1', 'a2']],
    ['removes one of several', ['a1', 'a2'], ['a1']],
    ['keeps the last one', ['a2'], ['a2']],
  ])('%s', (_name, chosen, result) => {
    expect(toggleAddress(chosen, 'a2')).toEqual(result);
  });

  it('"All Aliases" un-chooses all when all are chosen, otherwise chooses all', () => {
    expect(toggleAllAddresses(['a1', 'a2', 'a3'], addresses)).toEqual([]);
    expect(toggleAllAddresses(['a2'], addresses)).toEqual(['a1', 'a2', 'a3']);
  });

  it.each<[string[], string]>([
    [['a1'], 'Main'],
    [['a2'], 'work@velmor.test'],
    [['a1', 'a2', 'a3'], 'All Aliases (3)'],
    [['a1', 'a3'], '2 aliases'],
    [[], '0 aliases'],
  ])('names the choice %j "%s"', (chosen, text) => {
    expect(chosenAddressesText(chosen, addresses)).toBe(text);
  });

  const searchable: Address[] = [...addresses, { id: 'a4', address: 'x1@velmor.test', name: 'Travel Desk', active: true, main: false }];
  it.each<[string, string[]]>([
    ['', ['a1', 'a2', 'a3', 'a4']],
    ['WORK', ['a2']],
    // only the name holds it, in another case
    ['desk', ['a4']],
    ['velmor', ['a1', 'a2', 'a3', 'a4']],
    ['nobody', []],
  ])('the "From" search for %j keeps %j', (text, ids) => {
    expect(searchable.filter((address) => matchesAddressSearch(address, text)).map((address) => address.id)).toEqual(ids);
  });
});
