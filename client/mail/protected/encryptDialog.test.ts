import { describe, expect, it } from 'vitest';
import { EncryptFileSchema, EncryptPasswordSchema, fileSendFailureText } from './encryptDialog';

describe('password rules', () => {
  const firstError = (schema: typeof EncryptFileSchema, password: string) =>
    schema.validate({ password, hint: '' }).then(
      () => null,
      (error: { message: string }) => error.message,
    );
  it.each([
    ['', 'Password cannot be empty'],
    ['x'.repeat(100), null],
    ['x'.repeat(101), 'Use up to 100 symbols'],
    // Characters, not bytes: a password in another script counts the same.
    ['Пароль密码🔑'.repeat(1) + 'я'.repeat(90), null],
  ])('%j', async (password, expected) => {
    expect(await firstError(EncryptPasswordSchema, password)).toBe(expected);
    expect(await firstError(EncryptFileSchema, password)).toBe(expected);
  });
});

describe('fileSendFailureText', () => {
  it.each([
    ['a request that never reached the service', { status: 'FETCH_ERROR', error: 'TypeError: Failed to fetch' }, 'Submit ops are rate limited'],
    ['a refused captcha', { status: 400, data: { error: 'Invalid captcha token' } }, 'Captcha is not passed'],
    ['any other answer', { status: 500, data: { error: 'Internal' } }, 'Sending failed. Try again.'],
    ['a thrown error', new Error('zip failed'), 'Sending failed. Try again.'],
  ])('%s', (_case, error, text) => {
    expect(fileSendFailureText(error)).toBe(text);
  });
});
