// Pages whose screens come later; each keeps its route reachable meanwhile.
import { AuthWrapper } from '../layout/AuthWrapper';

function SignedOutPage({ title }: { title: string }) {
  return (
    <AuthWrapper isShowHeader isShowDocs>
      <h1>{title}</h1>
    </AuthWrapper>
  );
}

export const EncryptedContentPage = () => <SignedOutPage title="Encrypted message" />;

export function ComposerHost() {
  return null;
}
