// The protections a composer offers, in menu order.
import type { ComposerEncryption } from './composerValues';

export interface ComposerEncryptionOption {
  key: ComposerEncryption;
  title: string;
  description: string;
}

export const COMPOSER_ENCRYPTION_OPTIONS: readonly ComposerEncryptionOption[] = [
  {
    key: 'password',
    title: 'Encrypt by password',
    description:
      'Send secure, password-protected messages to any email address, including non-Velmor Mail accounts. These messages are self-destructing and will automatically become unreadable after the expiration period (28 days by default).',
  },
  {
    key: 'file',
    title: 'Encrypt as file',
    description:
      'Send your message as a secure, password-protected ZIP file to any email address, even outside Velmor Mail. Recipients can download and decrypt the message, even when offline.',
  },
  {
    key: 'a2a',
    title: 'Velmor encryption',
    description:
      'The most private and secure way to send emails. With Velmor Encryption, messages are encrypted directly on your device and remain protected until they are decrypted on the recipient’s device. This feature is exclusively available for communication between Velmor Mail users.',
  },
  {
    key: null,
    title: 'Standard encryption',
    description:
      'Velmor Mail ensures secure communication by using TLS encryption, protecting your messages during transmission between servers. This prevents tampering and safeguards your emails from being leaked.',
  },
];

/** What the desktop trigger shows while nothing is chosen. */
export const COMPOSER_ENCRYPTION_DEFAULT_OPTION = { title: 'Encryption' } as const;

export const SECURE_SEND_PROMPT = {
  title: 'Enter your password',
  description: 'To send Velmor encrypted emails, you need to enable secure mode by entering the password for your account.',
  width: 510,
} as const;

export const optionOf = (key: ComposerEncryption | undefined) =>
  COMPOSER_ENCRYPTION_OPTIONS.find((option) => option.key === (key ?? null)) as ComposerEncryptionOption;
