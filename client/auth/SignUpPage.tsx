import { AuthWrapper } from '../core/layout/AuthWrapper';

export function SignUpPage() {
  return (
    <AuthWrapper isShowHeader>
      <h1>Sign up</h1>
    </AuthWrapper>
  );
}
