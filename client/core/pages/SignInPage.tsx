import { useState, type FormEvent } from 'react';
import { hashSHA256 } from '../../crypto/hash';
import { userApi } from '../api/userApi';
import { AuthWrapper } from '../layout/AuthWrapper';
import { userSlice } from '../store/userSlice';
import { useAppDispatch } from '../store/store';
import { trimStrings } from '../text';

/** The smallest sign-in that stores a session; the full page with its steps replaces it. */
export function SignInPage() {
  const dispatch = useAppDispatch();
  const [login, { isLoading }] = userApi.useLoginMutation();
  const [values, setValues] = useState({ username: '', password: '' });

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const { username, password } = trimStrings(values);
    const result = await login({ username, password: hashSHA256(password) });
    if (!result.data) return;
    dispatch(userSlice.actions.setToken(result.data.accessToken));
    dispatch(userSlice.actions.setPhrases(result.data.encryptedSeedPhrase));
    dispatch(userSlice.actions.setSession(result.data.sessionId));
  };

  return (
    <AuthWrapper isShowHeader isShowSignUp isShowDocs>
      <h1>Sign in</h1>
      <form className="auth-form" onSubmit={submit}>
        <label>
          Username
          <input
            name="username"
            autoComplete="username"
            value={values.username}
            onChange={(event) => setValues({ ...values, username: event.target.value })}
          />
        </label>
        <label>
          Password
          <input
            name="password"
            type="password"
            autoComplete="current-password"
            value={values.password}
            onChange={(event) => setValues({ ...values, password: event.target.value })}
          />
        </label>
        <div className="auth-actions">
          <button type="submit" disabled={isLoading}>
            Sign in
          </button>
        </div>
      </form>
    </AuthWrapper>
  );
}
