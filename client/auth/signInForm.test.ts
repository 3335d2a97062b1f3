import { describe, expect, it } from 'vitest';
import { LoginValidationSchema, signInFailure, type LoginForm } from './signInForm';

const answer = (data: unknown, status: number | string = 400) => ({ status, data });

describe('a refused sign-in', () => {
  it.each([
    ['two-factor needed', answer({ error: '2fa token is required' }), { step: 'method' }],
    ['a wrong code', answer({ error: 'Invalid 2fa token' }), { field: 'code', message: 'The code did not work, try new one' }],
    [
      'a wrong password',
      answer({ error: 'Incorrect password or username' }),
      { step: 'password', field: 'password', message: 'Incorrect password or username' },
    ],
    ['a bad signature', answer({ error: 'Bad signature' }), { field: 'phrases', message: 'The Seed Phrase is invalid. Please try again' }],
    ['another refusal', answer({ error: 'User not found' }), { field: 'password', message: 'User not found' }],
    ['a refusal with a message', answer({ message: 'Server busy' }, 503), { field: 'password', message: 'Server busy' }],
    ['a network failure', { status: 'FETCH_ERROR', error: 'TypeError: Failed to fetch' }, { field: 'password', message: '' }],
  ])('%s', (_name, error, reaction) => {
    expect(signInFailure(error)).toEqual(reaction);
  });
});

describe('the form rules', () => {
  const base: LoginForm = { step: 'email', username: '', password: '', method: 'code' };
  const firstError = async (values: LoginForm) => {
    try {
      await LoginValidationSchema.validate(values, { abortEarly: true });
      return null;
    } catch (error) {
      return (error as Error).message;
    }
  };

  it.each([
    ['an empty username', { ...base }, 'Email is required!'],
    ['an empty password', { ...base, step: 'password', username: 'ann' }, 'Password is required!'],
    ['no method', { ...base, step: 'method', method: undefined }, 'Method is required!'],
    ['no code', { ...base, step: 'code' }, 'This field cannot be empty'],
    ['a short code', { ...base, step: 'code', code: '12345' }, 'The code must have at least 6 characters'],
    ['no phrase', { ...base, step: 'phrase', method: 'phrase' }, 'The Seed Phrase is invalid. Please try again'],
  ] as [string, LoginForm, string][])('refuses %s', async (_name, values, message) => {
    expect(await firstError(values)).toBe(message);
  });

  it('checks only the fields of the current step', async () => {
    expect(await firstError({ ...base, step: 'password', password: 'x' })).toBeNull();
    expect(await firstError({ ...base, step: 'code', code: '123456' })).toBeNull();
  });
});
