import { AuthWrapper } from '../core/layout/AuthWrapper';

export function RecoveryPage() {
  return (
    <AuthWrapper isShowHeader>
      <h1>Account Recovery</h1>
    </AuthWrapper>
  );
}
