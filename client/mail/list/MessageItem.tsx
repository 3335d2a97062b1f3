import { memo, useState } from 'react';
import { DEFAULT_MAILBOXES_PATH } from '../../core/constants';
import type { Message, TimeFormat } from '../../core/records';
import { Avatar } from '../../kit/Avatar';
import { Tooltip } from '../../kit/Tooltip';
import { AttachmentItem } from '../attachments/AttachmentItem';
import { MoveFolder } from '../folders/MoveFolder';
import { normalizeSubject } from '../html/messageHtml';
import { HourglassIcon, MailIcon, MoveIcon, ReadIcon, StarIcon, TrashIcon } from '../icons';
import {
  attachmentChips,
  authorLine,
  avatarName,
  formatMessagesListDate,
  getColorsFromDateForBadge,
  getCurrentIntro,
  timeUntil,
} from './messageHelpers';
import './list.css';

export interface RowHandlers {
  onOpen: (message: Message) => void;
  onToggleSelect: (message: Message) => void;
  onToggleSeen: (message: Message) => void;
  onToggleFlagged: (message: Message) => void;
  onMove: (message: Message, destination: string) => Promise<void>;
  onTrash: (message: Message) => void;
}

export interface MessageItemProps {
  message: Message;
  mailboxPath: string | undefined;
  isSelected: boolean;
  isFromMe: boolean;
  timeFormat: TimeFormat;
  timeZone: string;
  handlers: RowHandlers;
}

export function ExpiryBadge({ expiredAt, timeZone }: { expiredAt: string; timeZone: string }) {
  const { text, type } = timeUntil(expiredAt, timeZone);
  const { background, color } = getColorsFromDateForBadge(type);
  return (
    <span className="expiry-badge" style={{ background, color }}>
      <HourglassIcon size={12} color={color} /> {text}
    </span>
  );
}

/** The hover actions at the row's end. */
function MessageActions({ message, mailboxPath, handlers }: Pick<MessageItemProps, 'message' | 'mailboxPath' | 'handlers'>) {
  const isDrafts = mailboxPath === DEFAULT_MAILBOXES_PATH.DRAFTS;
  return (
    <div className="message-actions" onClick={(event) => event.stopPropagation()}>
      {isDrafts ? null : (
        <>
          <Tooltip content={message.seen ? 'Mark as unread' : 'Mark as read'}>
            <button
              type="button"
              className="row-button"
              aria-label={message.seen ? 'Mark as unread' : 'Mark as read'}
              onClick={() => handlers.onToggleSeen(message)}
            >
              {message.seen ? <MailIcon size={18} /> : <ReadIcon size={18} />}
            </button>
          </Tooltip>
          <MoveFolder
            align="right"
            onSubmit={(mailbox) => handlers.onMove(message, mailbox.id)}
            trigger={(props) => (
              <Tooltip content="Move to">
                <button type="button" className="row-button" aria-label="Move to" {...props}>
                  <MoveIcon size={18} />
                </button>
              </Tooltip>
            )}
          />
        </>
      )}
      <Tooltip content={isDrafts ? 'Delete' : 'Move to Trash'}>
        <button type="button" className="row-button" aria-label={isDrafts ? 'Delete' : 'Move to Trash'} onClick={() => handlers.onTrash(message)}>
          <TrashIcon size={18} />
        </button>
      </Tooltip>
    </div>
  );
}

/** One row of the message list. */
export const MessageItem = memo(function MessageItem({
  message,
  mailboxPath,
  isSelected,
  isFromMe,
  timeFormat,
  timeZone,
  handlers,
}: MessageItemProps) {
  // The hover actions are mounted only while hovered or open: a long list stays cheap to render.
  const [isHovered, setIsHovered] = useState(false);
  const chips = attachmentChips(message);
  const expiredAt = message.encryptionType === 'password' ? message.encryptedContent?.expiredAt : undefined;
  const subject = normalizeSubject(message.subject);
  const classes = ['message-item', message.seen ? '' : 'message-item-unseen', isSelected ? 'message-item-selected' : '']
    .filter(Boolean)
    .join(' ');
  return (
    <li
      className={classes}
      data-message={`${message.mailbox}/${message.id}`}
      onClick={() => handlers.onOpen(message)}
      onMouseEnter={() => setIsHovered(true)}
      onMouseLeave={() => setIsHovered(false)}
    >
      {message.seen ? null : <span className="message-dot" aria-label="Unread" />}
      <span className="message-check" onClick={(event) => event.stopPropagation()}>
        <Tooltip content="Select">
          <input type="checkbox" aria-label={`Select ${subject}`} checked={isSelected} onChange={() => handlers.onToggleSelect(message)} />
        </Tooltip>
      </span>
      <button
        type="button"
        className={message.flagged ? 'message-star message-star-on' : 'message-star'}
        aria-label={message.flagged ? 'Remove star' : 'Mark as starred'}
        aria-pressed={message.flagged}
        onClick={(event) => {
          event.stopPropagation();
          handlers.onToggleFlagged(message);
        }}
      >
        <StarIcon size={18} />
      </button>
      <span className={message.encrypted ? 'message-avatar message-avatar-locked' : 'message-avatar'}>
        <Avatar name={avatarName(message, mailboxPath)} size={32} />
      </span>
      <div className="message-main">
        <div className="message-line">
          <span className="message-author">{authorLine(message, mailboxPath)}</span>
          <span className="message-subject">{subject}</span>
          <span className="message-intro">{getCurrentIntro({ intro: message.intro, encryption: message.encryptionType, isMyAddress: isFromMe })}</span>
        </div>
        {chips.length > 0 ? (
          <div className="message-chips">
            {chips.map(({ attachment, hideType }) => (
              <AttachmentItem key={attachment.id} filename={attachment.filename} variant="small" maxWidth={172} hideType={hideType} />
            ))}
          </div>
        ) : null}
      </div>
      {expiredAt ? <ExpiryBadge expiredAt={expiredAt} timeZone={timeZone} /> : null}
      <time className="message-date" dateTime={message.idate}>
        {formatMessagesListDate(message.idate, timeFormat, timeZone)}
      </time>
      {isHovered ? <MessageActions message={message} mailboxPath={mailboxPath} handlers={handlers} /> : null}
    </li>
  );
});
