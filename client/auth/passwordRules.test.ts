import { describe, expect, it } from 'vitest';
import * as yup from 'yup';
import { confirmPasswordRule, newPasswordRule } from './passwordRules';

const schema = yup.object({ password: newPasswordRule(), confirmPassword: confirmPasswordRule() });

function firstMessage(password: string, confirmPassword = password): string | null {
  try {
    for (const field of ['password', 'confirmPassword']) schema.validateSyncAt(field, { password, confirmPassword });
    return null;
  } catch (error) {
    return (error as yup.ValidationError).message;
  }
}

describe('new password rules', () => {
  it.each([
    ['', 'Password is too short'],
    ['abc1!', 'Password is too short'],
    ['abcdefgh', 'Please add at least one number'],
    ['12345678!', 'Please add at least one letter'],
    ['ábcdéfg1!', null],
    ['абвгдеж1!', 'Please add at least one letter'],
    ['abcdefg1', 'Please add at least one special symbol or uppercase.'],
    ['abcdefg1!', null],
    ['abcdefG1', null],
  ])('%j gives %j', (password, message) => {
    expect(firstMessage(password)).toBe(message);
  });

  it('asks for the confirmation, then for the same text', () => {
    expect(firstMessage('abcdefg1!', '')).toBe('Confirm password required');
    expect(firstMessage('abcdefg1!', 'abcdefg1?')).toBe('The passwords didn’t match.');
  });
});
