import { describe, expect, it } from 'vitest';
import type { ValidationError } from 'yup';
import { RegisterValidationSchema, registerFailure, registerName, type RegisterForm } from './signUpForm';

const base: RegisterForm = {
  step: 'name',
  firstName: 'Ann',
  lastName: '',
  username: 'ann.lee',
  password: 'secret12!',
  confirmPassword: 'secret12!',
  phrases: 'abandon ability able',
  phraseView: 'view',
};

/** The first message among the failing fields, each showing its first failed rule, as the form does; or null. */
async function firstError(values: Partial<RegisterForm>): Promise<string | null> {
  try {
    await RegisterValidationSchema.validate({ ...base, ...values }, { abortEarly: false });
    return null;
  } catch (error) {
    const inner = (error as ValidationError).inner;
    const fields = Object.keys(base).filter((field) => inner.some((item) => item.path === field));
    return inner.find((item) => item.path === fields[0])?.message ?? null;
  }
}

const ONLY_LETTERS = 'Sorry, only letters and numbers';
const AT_MOST_100 = 'This field must be at most 100 characters';
const USERNAME_LENGTH = 'Sorry, your username must be between 5 and 30 characters long';
const USERNAME_CHARACTERS = 'Sorry, only letters (a-z),  numbers (0-9), and periods (.)';
const USERNAME_DOUBLE_PERIOD = 'Sorry, your username cannot contain consecutive periods';
const USERNAME_EDGE_PERIOD = 'Sorry, your username cannot contain periods as a first and last symbol';

describe('names', () => {
  it.each([
    ['an empty first name', { firstName: '' }, 'This field must be at least 1 characters'],
    ['a first name of 101 letters', { firstName: 'a'.repeat(101) }, AT_MOST_100],
    ['101 hyphens: the length rule comes first', { firstName: '-'.repeat(101) }, AT_MOST_100],
    ['a hyphenated first name', { firstName: 'Anne-Marie' }, ONLY_LETTERS],
    ['a first name with a space', { firstName: 'Ann Lee' }, ONLY_LETTERS],
    ['a last name of 101 letters', { lastName: 'b'.repeat(101) }, AT_MOST_100],
    ['a last name with an apostrophe', { lastName: "O'Neil" }, ONLY_LETTERS],
    ['a last name with punctuation at the password step', { step: 'password', lastName: 'Lee!' }, ONLY_LETTERS],
  ] as [string, Partial<RegisterForm>, string][])('refuses %s', async (_name, values, message) => {
    expect(await firstError(values)).toBe(message);
  });

  it.each([
    ['letters of any script and digits', { firstName: 'Zoë2', lastName: 'Ωμέγα' }],
    ['an empty last name', { lastName: '' }],
    ['a first name of 100 letters', { firstName: 'a'.repeat(100) }],
    ['a bad first name once past the name step', { step: 'email', firstName: 'Anne-Marie' }],
  ] as [string, Partial<RegisterForm>][])('accepts %s', async (_name, values) => {
    expect(await firstError(values)).toBeNull();
  });

  it('joins first and last name with one space, kept when the last name is empty', () => {
    expect(registerName('Ann', 'Lee')).toBe('Ann Lee');
    expect(registerName('First', '')).toBe('First ');
  });
});

describe('username at the email step', () => {
  it.each([
    ['', 'Address is required!'],
    ['abcd', USERNAME_LENGTH],
    ['.abc', USERNAME_LENGTH],
    ['a'.repeat(31), USERNAME_LENGTH],
    ['ann lee', USERNAME_CHARACTERS],
    ['Ann.Lee', USERNAME_CHARACTERS],
    ['ann_lee', USERNAME_CHARACTERS],
    ['anna@lee', USERNAME_CHARACTERS],
    ['ab..cd', USERNAME_DOUBLE_PERIOD],
    ['.abcd', USERNAME_EDGE_PERIOD],
    ['abcd.', USERNAME_EDGE_PERIOD],
    ['..abc', USERNAME_DOUBLE_PERIOD],
  ])('refuses "%s"', async (username, message) => {
    expect(await firstError({ step: 'email', username })).toBe(message);
  });

  it.each(['ann.lee', 'a1b2c', 'x'.repeat(30), 'a.b.c.d'])('accepts "%s"', async (username) => {
    expect(await firstError({ step: 'email', username })).toBeNull();
  });
});

describe('password at the password step', () => {
  it.each([
    ['an empty password', { password: '', confirmPassword: '' }, 'Password is too short'],
    ['eight lower-case letters', { password: 'abcdefgh', confirmPassword: 'abcdefgh' }, 'Please add at least one number'],
    ['eight digits', { password: '12345678', confirmPassword: '12345678' }, 'Please add at least one letter'],
    [
      'lower-case letters and a digit',
      { password: 'abcdefg1', confirmPassword: 'abcdefg1' },
      'Please add at least one special symbol or uppercase.',
    ],
    ['no confirmation', { password: 'abcdefg1!', confirmPassword: '' }, 'Confirm password required'],
    ['a different confirmation', { password: 'abcdefg1!', confirmPassword: 'abcdefg1?' }, 'The passwords didn’t match.'],
  ] as [string, Partial<RegisterForm>, string][])('refuses %s', async (_name, values, message) => {
    expect(await firstError({ step: 'password', ...values })).toBe(message);
  });

  it.each(['abcdefg1!', 'abcDefg1'])('accepts "%s" confirmed', async (password) => {
    expect(await firstError({ step: 'password', password, confirmPassword: password })).toBeNull();
  });
});

it('requires a phrase at the phrase step', async () => {
  expect(await firstError({ step: 'phrase', phrases: '' })).toBe('The Seed Phrase is invalid. Please try again');
});

describe('a refused registration', () => {
  const answer = (status: number | string, data: unknown = null) => ({ status, data });
  it.each([
    ['a taken name', answer(409, { error: 'Username is taken' }), { step: 'email', field: 'username', message: 'Sorry, this username is already taken. Choose a different one' }],
    ['a refused captcha', answer(403, { error: 'Invalid captcha token' }), { toast: 'Suspicious behavior detected. Please try again later.' }],
    ['a network failure', { status: 'FETCH_ERROR', error: 'TypeError: Failed to fetch' }, { toast: 'Too many requests' }],
    ['another refusal', answer(400, { error: 'Bad request' }), { toast: 'Error occured. Please try again later.' }],
    ['a server fault', answer(500), { toast: 'Error occured. Please try again later.' }],
  ])('%s', (_name, error, reaction) => {
    expect(registerFailure(error)).toEqual(reaction);
  });
});
