import { lazy, Suspense, useMemo, useState } from 'react';
import { isMobile } from '../core/device';
import type { ContentLink } from '../crypto/passwordMessage';
import { ReaderContent } from '../mail/html/ReaderContent';
import type { PasswordContent } from '../mail/protected/unlockPasswordMessage';
import { ReaderActions } from '../mail/reader/ReaderActions';
import { ReaderRecipient } from '../mail/reader/ReaderRecipient';
import { ReaderSubject } from '../mail/reader/ReaderSubject';
import { replyValues, shownMessage } from './encryptedMessage';

const ComposerInline = lazy(() => import('../composer/ComposerInline'));

/** The unlocked message, read with the reader's parts, and its inline reply. */
export function EncryptedContentMessage({
  content,
  link,
  onBack,
  onSent,
}: {
  content: PasswordContent;
  link: ContentLink;
  onBack: () => void;
  onSent: () => void;
}) {
  const message = useMemo(() => shownMessage(content, link), [content, link]);
  const [isReplyOpen, setIsReplyOpen] = useState(false);
  const defaultValues = useMemo(() => replyValues(message, link), [message, link]);

  return (
    <section className="encrypted-card encrypted-message" aria-label="Message">
      {isMobile ? null : (
        <button type="button" className="encrypted-back" aria-label="Back" onClick={onBack}>
          ←
        </button>
      )}
      <ReaderSubject message={message} mailbox={undefined} isEncryptedContent />
      <ReaderRecipient message={message} isExpanded isEncryptedContent />
      <ReaderContent message={message} />
      {isReplyOpen ? (
        <Suspense fallback={<div className="reader-composer-loading" aria-busy="true" />}>
          <ComposerInline message={message} defaultValues={defaultValues} onClose={() => setIsReplyOpen(false)} onSuccess={onSent} />
        </Suspense>
      ) : (
        <ReaderActions message={message} hasOtherMessages={false} isEncryptedContent onCompose={() => setIsReplyOpen(true)} />
      )}
    </section>
  );
}
