import { useState, type InputHTMLAttributes, type Ref } from 'react';

export interface PasswordFieldProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'type'> {
  ref?: Ref<HTMLInputElement>;
}

/** Password input with an eye button that shows or hides the text. */
export function PasswordField({ className, ...input }: PasswordFieldProps) {
  const [isShown, setIsShown] = useState(false);
  return (
    <div className={['password-field', className].filter(Boolean).join(' ')}>
      <input {...input} type={isShown ? 'text' : 'password'} />
      <button
        type="button"
        className="password-eye"
        aria-label={isShown ? 'Hide password' : 'Show password'}
        aria-pressed={isShown}
        // keeps focus in the input
        onMouseDown={(event) => event.preventDefault()}
        onClick={() => setIsShown((shown) => !shown)}
      >
        {isShown ? 'Hide' : 'Show'}
      </button>
    </div>
  );
}
