import { describe, expect, it } from 'vitest';
import { decryptSeedPhrase } from '../crypto/phraseKey';
import { hashSHA256 } from '../crypto/hash';
import { verifyPersonalMessage } from '../crypto/signature';
import { generateWallet } from '../crypto/wallet';
import { buildPasswordChange, RecoveryValidationSchema, type RecoveryForm } from './recoveryForm';

const PHRASE = 'legal winner thank year wave sausage worth useful legal winner thank yellow';

function messageAt(field: keyof RecoveryForm, values: Partial<RecoveryForm>): string | null {
  try {
    RecoveryValidationSchema.validateSyncAt(field, { phrases: '', password: '', confirmPassword: '', ...values });
    return null;
  } catch (error) {
    return (error as Error).message;
  }
}

describe('recovery form rules', () => {
  it.each([
    ['', 'The Seed Phrase is invalid. Please try again'],
    ['legal winner thank year wave sausage worth useful legal winner thank thank', 'The Seed Phrase is invalid. Please try again'],
    [`  ${PHRASE.toUpperCase().replaceAll(' ', '   ')} `, null],
    [PHRASE, null],
  ])('phrase %j gives %j', (phrases, message) => {
    expect(messageAt('phrases', { step: 'phrase', phrases })).toBe(message);
  });

  it.each([
    [{ password: 'short1!' }, 'password', 'Password is too short'],
    [{ password: 'abcdefgh1' }, 'password', 'Please add at least one special symbol or uppercase.'],
    [{ password: 'abcdefgh1!', confirmPassword: '' }, 'confirmPassword', 'Confirm password required'],
    [{ password: 'abcdefgh1!', confirmPassword: 'abcdefgh1' }, 'confirmPassword', 'The passwords didn’t match.'],
    [{ password: 'abcdefgh1!', confirmPassword: 'abcdefgh1!' }, 'confirmPassword', null],
  ] as const)('password step %j: %s gives %j', (values, field, message) => {
    expect(messageAt(field, { step: 'password', ...values })).toBe(message);
  });

  it('checks the password only at its step and the phrase only at its step', () => {
    expect(messageAt('password', { step: 'phrase', password: '' })).toBeNull();
    expect(messageAt('phrases', { step: 'password', phrases: '' })).toBeNull();
  });
});

describe('buildPasswordChange', () => {
  it('encrypts the canonical phrase under the new password and signs name, digest and phrase with the main key', async () => {
    const body = await buildPasswordChange('alice', ` ${PHRASE.toUpperCase()} `, 'New-passw0rd');
    expect(body).toBeDefined();
    expect(body!.username).toBe('alice');
    expect(body!.newPassword).toBe(hashSHA256('New-passw0rd'));
    expect(await decryptSeedPhrase(body!.encryptedSeedPhrase, 'New-passw0rd')).toBe(PHRASE);
    const { publicKey } = await generateWallet(PHRASE);
    const signed = `alice${body!.newPassword}${body!.encryptedSeedPhrase}`;
    expect(verifyPersonalMessage(publicKey, signed, body!.signature)).toBe(true);
  });
});
