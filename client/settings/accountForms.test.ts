import { describe, expect, it } from 'vitest';
import { SettingsChangePasswordSchema, visibleNameError } from './accountForms';

describe('visible name', () => {
  it.each([
    ['Anna Maria', null],
    ['Žofie Ødegård 2', null],
    ['Иван 7', null],
    ['山田 太郎', null],
    ['', 'This field must be at least 1 characters'],
    ['a'.repeat(101), 'This field must be at most 100 characters'],
    ['Anna-Maria', 'Sorry, only letters and numbers'],
    ['anna_maria', 'Sorry, only letters and numbers'],
    ['Anna!', 'Sorry, only letters and numbers'],
  ])('%j → %s', (name, message) => {
    expect(visibleNameError(name)).toBe(message);
  });
});

describe('password change', () => {
  const firstError = (values: { password: string; newPassword: string }) => {
    try {
      SettingsChangePasswordSchema.validateSync(values, { abortEarly: true });
      return null;
    } catch (error) {
      return (error as Error).message;
    }
  };

  it.each([
    [{ password: '', newPassword: 'Abcdefg1' }, 'This field cannot be empty'],
    [{ password: 'old', newPassword: '' }, 'Password is too short'],
    [{ password: 'old', newPassword: 'abc1' }, 'Password is too short'],
    [{ password: 'old', newPassword: 'abcdefgh' }, 'Please add at least one number'],
    [{ password: 'old', newPassword: '12345678' }, 'Please add at least one letter'],
    [{ password: 'old', newPassword: 'abcdefg1' }, 'Please add at least one special symbol or uppercase.'],
    [{ password: 'old', newPassword: 'abcdefg1!' }, null],
    [{ password: 'old', newPassword: 'Abcdefg1' }, null],
  ])('%j → %s', (values, message) => {
    expect(firstError(values)).toBe(message);
  });
});
