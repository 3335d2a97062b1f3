import { isMobile } from '../../core/device';
import type { Message } from '../../core/records';
import { useAppSelector } from '../../core/store/store';

export type ComposeMode = 'reply' | 'replyAll' | 'forward';

/** Reply, reply all and forward under a message; on phones they give way to a selection's actions. */
export function ReaderActions({
  message,
  hasOtherMessages,
  isEncryptedContent = false,
  onCompose,
}: {
  message: Message;
  hasOtherMessages: boolean;
  isEncryptedContent?: boolean;
  onCompose: (mode: ComposeMode) => void;
}) {
  const hasSelection = useAppSelector((state) => state.message.selected.length > 0);
  if (isMobile && hasSelection) return null;
  const isDark = message.encryptionType === 'a2a' || isEncryptedContent;
  return (
    <div className="reader-actions">
      {!hasOtherMessages || isEncryptedContent ? (
        <button type="button" className={isDark ? 'reader-action reader-action-dark' : 'reader-action'} onClick={() => onCompose('reply')}>
          Reply
        </button>
      ) : (
        <button type="button" className="reader-action" onClick={() => onCompose('replyAll')}>
          Reply all
        </button>
      )}
      {!message.encryptionType && !isEncryptedContent ? (
        <button type="button" className="reader-action" onClick={() => onCompose('forward')}>
          Forward
        </button>
      ) : null}
    </div>
  );
}
