import { memo } from 'react';
import { Avatar } from '../../kit/Avatar';
import { MoveFolder } from '../folders/MoveFolder';
import { normalizeSubject } from '../html/messageHtml';
import { HourglassIcon, MailIcon, MoveIcon, ReadIcon, StarIcon, TrashIcon } from '../icons';
import type { MessageItemProps } from './MessageItem';
import { authorLine, avatarName, formatMessagesListDate, getColorsFromDateForBadge, getCurrentIntro, timeUntil } from './messageHelpers';
import { useSwipe } from './useSwipe';
import './listMobile.css';

function rowTransform(position: number | 'out-left' | 'out-right'): string {
  if (position === 'out-left') return 'translateX(-100%)';
  if (position === 'out-right') return 'translateX(100%)';
  return `translateX(${position}px)`;
}

/** One row of the list on touch screens: the avatar selects, a horizontal drag reveals actions. */
export const MessageItemMobile = memo(function MessageItemMobile({
  message,
  mailboxPath,
  isSelected,
  isFromMe,
  timeFormat,
  timeZone,
  handlers,
}: MessageItemProps) {
  const swipe = useSwipe(message.id, {
    onToggleSeen: () => handlers.onToggleSeen(message),
    onTrash: () => handlers.onTrash(message),
  });
  const subject = normalizeSubject(message.subject);
  const expiredAt = message.encryptionType === 'password' ? message.encryptedContent?.expiredAt : undefined;
  const expiryColor = expiredAt ? getColorsFromDateForBadge(timeUntil(expiredAt, timeZone).type).color : undefined;
  const act = (action: () => void) => {
    swipe.close();
    action();
  };
  const classes = ['message-item-mobile', message.seen ? '' : 'message-item-unseen', isSelected ? 'message-item-selected' : '']
    .filter(Boolean)
    .join(' ');
  return (
    <li className={classes} data-message={`${message.mailbox}/${message.id}`} data-swipe={swipe.open ?? (swipe.position === 0 && !swipe.isDragging ? 'closed' : 'moving')}>
      <div className="swipe-actions swipe-actions-left">
        <button type="button" className="swipe-action swipe-action-read" onClick={() => act(() => handlers.onToggleSeen(message))}>
          {message.seen ? <MailIcon size={20} /> : <ReadIcon size={20} />}
          {message.seen ? 'Unread' : 'Read'}
        </button>
      </div>
      <div className="swipe-actions swipe-actions-right">
        <button type="button" className="swipe-action swipe-action-star" onClick={() => act(() => handlers.onToggleFlagged(message))}>
          <StarIcon size={20} />
          {message.flagged ? 'Starred' : 'Star'}
        </button>
        <MoveFolder
          onSubmit={(mailbox) => handlers.onMove(message, mailbox.id)}
          onClose={swipe.close}
          trigger={(props) => (
            <button type="button" className="swipe-action swipe-action-move" {...props}>
              <MoveIcon size={20} />
              Move
            </button>
          )}
        />
        <button type="button" className="swipe-action swipe-action-trash" onClick={() => act(() => handlers.onTrash(message))}>
          <TrashIcon size={20} />
          Trash
        </button>
      </div>
      <div
        className={swipe.isDragging ? 'message-row-mobile message-row-dragging' : 'message-row-mobile'}
        style={{ transform: rowTransform(swipe.position) }}
        onClick={() => handlers.onOpen(message)}
        {...swipe.touchHandlers}
      >
        <button
          type="button"
          className="message-avatar-mobile"
          aria-label={`Select ${subject}`}
          aria-pressed={isSelected}
          onClick={(event) => {
            event.stopPropagation();
            handlers.onToggleSelect(message);
          }}
        >
          <Avatar name={avatarName(message, mailboxPath)} size={40} isSelected={isSelected} isEncrypted={Boolean(message.encrypted)} />
        </button>
        <div className="message-main-mobile">
          <div className="message-top-mobile">
            <span className="message-author">{authorLine(message, mailboxPath)}</span>
            {message.seen ? null : <span className="message-dot-mobile" aria-label="Unread" />}
            {message.flagged ? (
              <span className="message-star-mobile" role="img" aria-label="Starred">
                <StarIcon size={14} />
              </span>
            ) : null}
            {expiredAt ? (
              <span className="message-expiry-mobile" aria-label="Expiring message">
                <HourglassIcon size={14} color={expiryColor} />
              </span>
            ) : null}
            <time className="message-date" dateTime={message.idate}>
              {formatMessagesListDate(message.idate, timeFormat, timeZone)}
            </time>
          </div>
          <span className="message-subject">{subject}</span>
          <span className="message-intro">{getCurrentIntro({ intro: message.intro, encryption: message.encryptionType, isMyAddress: isFromMe })}</span>
        </div>
      </div>
    </li>
  );
});
