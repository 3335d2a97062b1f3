import { useLayoutEffect, useRef, useState } from 'react';
import type { Mailbox, Message } from '../../core/records';
import { isMobile } from '../../core/device';
import { normalizeSubject } from '../html/messageHtml';
import { useMessageActions } from './useMessageActions';

const SUBJECT_SIZES = { desktop: [22, 18], mobile: [34, 15], encryptedContent: [26, 25] } as const;
const MAX_LINES = 3;

export const READER_SUBJECT_BADGE_VISUAL: Record<string, { color: string; background: string }> = {
  inbox: { color: '#00000099', background: '#CCDCF4' },
  sent: { color: '#00000099', background: '#DCF4CC' },
  trash: { color: '#00000099', background: '#EEEEEF' },
  junk: { color: '#00000099', background: '#EEEEEF' },
  drafts: { color: '#00000099', background: '#EEEEEF' },
};
const CUSTOM_FOLDER_VISUAL = { color: '#0D3B44', background: '#98D7E4' };

/** Shrinks the font 1 px at a time until the text wraps to at most three lines or the minimum is reached. */
function useFontSizeByLines(text: string, max: number, min: number) {
  const element = useRef<HTMLHeadingElement>(null);
  const [size, setSize] = useState(max);

  useLayoutEffect(() => {
    const heading = element.current;
    if (!heading) return;
    let next = max;
    heading.style.fontSize = `${next}px`;
    const lineHeight = () => parseFloat(getComputedStyle(heading).lineHeight) || next * 1.2;
    while (next > min && heading.scrollHeight > lineHeight() * MAX_LINES + 1) {
      next -= 1;
      heading.style.fontSize = `${next}px`;
    }
    setSize(next);
  }, [text, max, min]);

  return { element, size };
}

/** The badge "Velmor" of end-to-end messages. */
export function VelmorBadge() {
  return (
    <span className="reader-badge reader-badge-velmor">
      <svg width="12" height="12" viewBox="0 0 12 12" aria-hidden="true">
        <path d="M5 7l2-2M4.2 5.2L3 6.4a1.8 1.8 0 0 0 2.6 2.6l1.2-1.2M7.8 6.8L9 5.6A1.8 1.8 0 0 0 6.4 3L5.2 4.2" fill="none" stroke="currentColor" strokeLinecap="round" />
      </svg>
      Velmor
    </span>
  );
}

/** Phones: the shown message's star beside its badges. */
function SubjectStar({ message }: { message: Message }) {
  const { toggleStar } = useMessageActions(message, { isThreadEntry: false });
  return (
    <button
      type="button"
      className={message.flagged ? 'reader-star reader-star-on' : 'reader-star'}
      aria-label={message.flagged ? 'Remove star' : 'Mark as starred'}
      aria-pressed={message.flagged}
      onClick={toggleStar}
    >
      ★
    </button>
  );
}

export function ReaderSubject({
  message,
  mailbox,
  isEncryptedContent = false,
}: {
  message: Message;
  mailbox: Mailbox | undefined;
  isEncryptedContent?: boolean;
}) {
  const subject = normalizeSubject(message.subject);
  const [max, min] = isEncryptedContent ? SUBJECT_SIZES.encryptedContent : isMobile ? SUBJECT_SIZES.mobile : SUBJECT_SIZES.desktop;
  const { element, size } = useFontSizeByLines(subject, max, min);
  const visual = (mailbox && READER_SUBJECT_BADGE_VISUAL[mailbox.path]) ?? CUSTOM_FOLDER_VISUAL;
  return (
    <div className="reader-subject">
      <h1 ref={element} style={{ fontSize: size }}>
        {subject}
      </h1>
      {isEncryptedContent ? null : (
        <div className="reader-badges" style={{ minHeight: 1.2 * (size - 1) }}>
          {mailbox ? (
            <span className="reader-badge" style={visual}>
              {mailbox.name}
            </span>
          ) : null}
          {message.encryptionType === 'a2a' ? <VelmorBadge /> : null}
          {isMobile ? <SubjectStar message={message} /> : null}
        </div>
      )}
    </div>
  );
}
