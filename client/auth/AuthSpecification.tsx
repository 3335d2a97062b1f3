import type { ReactNode } from 'react';
import { LANDING_URL } from '../core/config';
import { isMobile } from '../core/device';

export const TERMS_URL = `${LANDING_URL}/terms-of-service`;
export const PRIVACY_URL = `${LANDING_URL}/privacy-policy`;

export interface AuthSpecificationProps {
  title: string;
  description: ReactNode;
  withTerms?: boolean;
}

/** The left-hand block of the signed-out pages. */
export function AuthSpecification({ title, description, withTerms }: AuthSpecificationProps) {
  return (
    <div className="auth-specification">
      <h1>{title}</h1>
      <p>{description}</p>
      {withTerms ? (
        <p className="auth-terms">
          By clicking “Proceed”, you are accepting our{' '}
          <a href={TERMS_URL} target="_blank" rel="noreferrer">
            Terms of Service
          </a>{' '}
          and{' '}
          <a href={PRIVACY_URL} target="_blank" rel="noreferrer">
            Privacy Policy
          </a>
        </p>
      ) : null}
    </div>
  );
}

/** Foot links of the signed-out pages on desktop. */
export function AuthLegalLinks() {
  if (isMobile) return null;
  return (
    <nav className="auth-legal">
      <a href={TERMS_URL} target="_blank" rel="noreferrer">
        Terms of Use
      </a>
      {' · '}
      <a href={PRIVACY_URL} target="_blank" rel="noreferrer">
        Privacy Policy
      </a>
    </nav>
  );
}
