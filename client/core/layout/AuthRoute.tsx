import { useEffect, type ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { APP_ROUTES } from '../constants';
import { useAppSelector } from '../store/store';
import { AuthTracker } from './AuthTracker';

/** A signed-out page; a stored token sends the user into the mailbox area instead. */
export function AuthRoute({ children }: { children: ReactNode }) {
  const token = useAppSelector((state) => state.user.token);
  const navigate = useNavigate();
  useEffect(() => {
    if (token) navigate(APP_ROUTES.MAILBOX('loading'));
  }, [token, navigate]);
  return <AuthTracker>{children}</AuthTracker>;
}
