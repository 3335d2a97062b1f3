import { AuthWrapper } from '../core/layout/AuthWrapper';

export function WelcomePage() {
  return (
    <AuthWrapper isShowHeader>
      <h1>Welcome to Velmor Mail!</h1>
    </AuthWrapper>
  );
}
