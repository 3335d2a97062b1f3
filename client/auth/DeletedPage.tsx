import { useEffect } from 'react';
import { Link } from 'react-router';
import { APP_ROUTES } from '../core/constants';
import { isMobile } from '../core/device';
import { AuthWrapper } from '../core/layout/AuthWrapper';
import { useAppDispatch } from '../core/store/store';
import { userSlice } from '../core/store/userSlice';

const TEXT_LINES = [
  'But just know we will always wait for you! And if',
  'your previous account was failed do not',
  ' hesitate to create the new one from scratch.',
];

/** Shown once after the account is deleted. */
export function DeletedPage() {
  const dispatch = useAppDispatch();
  // The mark only kept the mailbox guard from sending the user to sign-in on the way here.
  useEffect(() => {
    dispatch(userSlice.actions.setIsDeleted(false));
  }, [dispatch]);

  return (
    <AuthWrapper isShowHeader isShowSignUp hide>
      <title>Account deleted | Velmor Mail</title>
      <div className="deleted-page">
        <span className="deleted-page-icon" aria-hidden="true">
          😓
        </span>
        <h1>Your account is deleted</h1>
        <p>
          {TEXT_LINES.map((line, index) => (
            <span key={line}>
              {index > 0 && !isMobile ? <br /> : null}
              {index > 0 && isMobile && !line.startsWith(' ') ? ' ' : null}
              {line}
            </span>
          ))}
        </p>
        <Link to={APP_ROUTES.AUTH.SIGN_UP} className="button-primary deleted-page-action">
          Create new account
        </Link>
      </div>
    </AuthWrapper>
  );
}
