import { useEffect, type ReactNode } from 'react';
import { Link } from 'react-router';
import { Logo } from '../../kit/Logo';
import { LANDING_URL } from '../config';
import { APP_ROUTES } from '../constants';
import { useViewportSize } from '../hooks/useViewportSize';

export interface AuthWrapperProps {
  children: ReactNode;
  hide?: boolean;
  isShowSignUp?: boolean;
  isShowDocs?: boolean;
  isShowHeader?: boolean;
  /** Replaces the default header (the mobile layout's header with its back arrow). */
  header?: ReactNode;
  classNameContent?: string;
  progressClassName?: string;
  progress?: number;
}

/** Frame of the signed-out pages. */
export function AuthWrapper({
  children,
  hide,
  isShowSignUp,
  isShowDocs,
  isShowHeader,
  header,
  classNameContent,
  progressClassName,
  progress,
}: AuthWrapperProps) {
  const [, height] = useViewportSize();

  // An on-screen keyboard shrinks the visual viewport: keep the form's actions in view.
  useEffect(() => {
    if (window.outerHeight <= height) return;
    const actions = document.querySelector('.auth-actions');
    if (!actions) return;
    const timer = setTimeout(() => actions.scrollIntoView({ behavior: 'smooth', block: 'end' }), 50);
    return () => clearTimeout(timer);
  }, [height]);

  return (
    <div className="auth-wrapper" style={{ height }}>
      {header ?? (isShowHeader ? (
        <header className="auth-header">
          <a href={LANDING_URL} target="_blank" rel="noreferrer" className="auth-brand">
            <Logo />
            <span>Velmor Mail</span>
          </a>
          {isShowSignUp ? (
            <Link to={APP_ROUTES.AUTH.SIGN_UP} className="button">
              Sign up
            </Link>
          ) : null}
        </header>
      ) : null)}
      {progress !== undefined ? (
        <div className={['auth-progress', progressClassName].filter(Boolean).join(' ')}>
          <div className="auth-progress-bar" style={{ width: `${progress}%` }} />
        </div>
      ) : null}
      <div className={['auth-content', classNameContent].filter(Boolean).join(' ')}>
        {/* a replacing header carries the logo already */}
        {hide || header ? null : <Logo size={40} />}
        {children}
      </div>
      {isShowDocs ? (
        <LegalLinks className="auth-docs" />
      ) : null}
    </div>
  );
}

/** The public site's terms and privacy links. */
export function LegalLinks({ className }: { className: string }) {
  return (
    <footer className={className}>
      <a href={`${LANDING_URL}/terms-of-service`} target="_blank" rel="noreferrer">
        Terms of service
      </a>
      <a href={`${LANDING_URL}/privacy-policy`} target="_blank" rel="noreferrer">
        Privacy policy
      </a>
    </footer>
  );
}
