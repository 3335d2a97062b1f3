import { LANDING_URL } from '../core/config';
import { Logo } from '../kit/Logo';
import './authMobile.css';

export interface AuthHeaderProps {
  /** Moves the page one step back; without it the arrow is hidden (first step). */
  onBack?: () => void;
  /** Shown beside the arrow. */
  title?: string;
}

/** Header of the signed-out pages on the mobile layout: a back arrow and the logo. */
export function AuthHeader({ onBack, title }: AuthHeaderProps) {
  return (
    <header className="auth-header auth-header-mobile">
      <div className="auth-header-start">
        {onBack ? (
          <button type="button" className="auth-header-back" aria-label="Back" onClick={onBack}>
            <svg width="24" height="24" viewBox="0 0 24 24" aria-hidden="true">
              <path d="M15 5l-7 7 7 7" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" strokeLinejoin="round" />
            </svg>
          </button>
        ) : null}
        {title ? <span className="auth-header-title">{title}</span> : null}
      </div>
      <a href={LANDING_URL} target="_blank" rel="noreferrer" className="auth-brand" aria-label="Velmor Mail">
        <Logo />
      </a>
    </header>
  );
}
