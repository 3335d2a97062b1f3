import { useState } from 'react';
import { isMobile } from '../../core/device';
import { DEFAULT_MAILBOXES_PATH } from '../../core/constants';
import type { Message, Participant } from '../../core/records';
import { useAppSelector } from '../../core/store/store';
import { removeDomenFromAddress } from '../../core/text';
import { Avatar } from '../../kit/Avatar';
import { Popover } from '../../kit/Popover';
import { Sheet } from '../../kit/Sheet';
import { MoveFolder } from '../folders/MoveFolder';
import { formatCollapsedDate, formatDetailsDate, formatMessageDate, relativeTime, type DateSettings } from './readerDates';
import { useMessageActions } from './useMessageActions';

function useDateSettings(): DateSettings {
  const profile = useAppSelector((state) => state.user.data);
  return { timeFormat: profile?.timeFormat ?? '12h', timezone: profile?.timezone || undefined };
}

/** A participant in the details: the name, or the address's local part when there is no real name. */
function participantText({ name, address }: Participant): string {
  const shown = name && name !== address ? name : removeDomenFromAddress(address);
  return `${shown} <${address}>`;
}

export function ReaderDetails({ message }: { message: Message }) {
  const settings = useDateSettings();
  const rows: [string, string][] = [
    ['From:', `${message.from.name ? `${message.from.name} ` : ''}${message.from.address}`],
    ['To:', (message.to ?? []).map(participantText).join(', ')],
  ];
  if (message.cc?.length) rows.push(['Cc:', message.cc.map(participantText).join(', ')]);
  if (message.bcc?.length) rows.push(['Bcc:', message.bcc.map(participantText).join(', ')]);
  rows.push(['Time:', formatDetailsDate(message.date, settings)]);
  if (message.expiredAt) rows.push(['Expired:', formatDetailsDate(message.expiredAt, settings)]);
  return (
    <dl className="reader-details">
      {rows.map(([label, value]) => (
        <div key={label} className="reader-details-row">
          <dt>{label}</dt>
          <dd>{value}</dd>
        </div>
      ))}
    </dl>
  );
}

function ReaderRecipientActions({
  message,
  isExpanded,
  isThreadEntry,
  isEncryptedContent,
  onReply,
  onForward,
}: {
  message: Message;
  isExpanded: boolean;
  isThreadEntry: boolean;
  isEncryptedContent: boolean;
  onReply?: () => void;
  onForward?: () => void;
}) {
  const [isMenuOpen, setIsMenuOpen] = useState(false);
  const actions = useMessageActions(message, { isThreadEntry });
  const inTrash = actions.isIn(DEFAULT_MAILBOXES_PATH.TRASH);
  const inJunk = actions.isIn(DEFAULT_MAILBOXES_PATH.JUNK);
  const run = (action: () => unknown) => () => {
    setIsMenuOpen(false);
    void action();
  };
  const menu = (
    <ul className={isMobile ? 'reader-menu-list sheet-list' : 'reader-menu-list'} role="menu">
      <li>
        <button type="button" role="menuitem" onClick={run(actions.trash)}>
          {inTrash ? 'Delete forever' : 'Trash'}
        </button>
      </li>
      <li>
        <button type="button" role="menuitem" onClick={run(actions.junk)}>
          {inJunk ? 'Not junk' : 'Junk'}
        </button>
      </li>
      <li>
        <button type="button" role="menuitem" onClick={run(actions.toggleStar)}>
          {message.flagged ? 'Remove star' : 'Mark as starred'}
        </button>
      </li>
      <li>
        <button type="button" role="menuitem" onClick={run(actions.markUnread)}>
          Mark as unread
        </button>
      </li>
      {isThreadEntry || actions.isIn(DEFAULT_MAILBOXES_PATH.SENT) ? null : (
        <li>
          <MoveFolder
            removeId={message.mailbox}
            onSubmit={(mailbox) => run(() => actions.moveTo(mailbox.id))()}
            trigger={(props) => (
              <button type="button" role="menuitem" {...props}>
                Move to folder
              </button>
            )}
          />
        </li>
      )}
      <li role="separator" />
      {onReply ? (
        <li>
          <button type="button" role="menuitem" onClick={run(onReply)}>
            Reply
          </button>
        </li>
      ) : null}
      {onForward ? (
        <li>
          <button type="button" role="menuitem" onClick={run(onForward)}>
            Forward
          </button>
        </li>
      ) : null}
    </ul>
  );
  return (
    <div className="reader-recipient-actions">
      {isEncryptedContent ? null : (
        <button
          type="button"
          className={message.flagged ? 'reader-star reader-star-on' : 'reader-star'}
          aria-label={message.flagged ? 'Remove star' : 'Mark as starred'}
          aria-pressed={message.flagged}
          onClick={(event) => {
            event.stopPropagation();
            actions.toggleStar();
          }}
        >
          ★
        </button>
      )}
      {isExpanded && onReply ? (
        <button type="button" className="reader-icon-button" aria-label="Reply" onClick={onReply}>
          ↩
        </button>
      ) : null}
      {isExpanded && !isEncryptedContent ? (
        isMobile ? (
          <>
            <button type="button" className="reader-icon-button" aria-label="Choose action" aria-haspopup="dialog" onClick={() => setIsMenuOpen(true)}>
              ⋮
            </button>
            {isMenuOpen ? (
              <Sheet title="Choose action" onClose={() => setIsMenuOpen(false)}>
                {menu}
              </Sheet>
            ) : null}
          </>
        ) : (
          <Popover
            isOpen={isMenuOpen}
            onOpenChange={setIsMenuOpen}
            align="right"
            label="Choose action"
            trigger={(props) => (
              <button type="button" className="reader-icon-button" aria-label="Choose action" {...props}>
                ⋮
              </button>
            )}
          >
            {menu}
          </Popover>
        )
      ) : null}
    </div>
  );
}

export interface ReaderRecipientProps {
  message: Message;
  isExpanded: boolean;
  isThreadEntry?: boolean;
  isEncryptedContent?: boolean;
  /** The collapsed entry's preview line. */
  intro?: string;
  onToggle?: () => void;
  /** Thread entries: the avatar toggles the entry's selection. */
  onSelect?: () => void;
  isSelected?: boolean;
  onReply?: () => void;
  onForward?: () => void;
}

/** The sender header of the shown message and of each thread entry. */
export function ReaderRecipient({
  message,
  isExpanded,
  isThreadEntry = false,
  isEncryptedContent = false,
  intro,
  onToggle,
  onSelect,
  isSelected = false,
  onReply,
  onForward,
}: ReaderRecipientProps) {
  const settings = useDateSettings();
  const [isDetailsOpen, setIsDetailsOpen] = useState(false);
  const { from } = message;
  const date = isExpanded
    ? isMobile
      ? relativeTime(new Date(message.date), new Date())
      : formatMessageDate(message.date, settings)
    : formatCollapsedDate(message.idate, settings, isMobile);
  return (
    <div className={isExpanded ? 'reader-recipient' : 'reader-recipient reader-recipient-collapsed'}>
      {!isExpanded && !message.seen ? <span className="reader-unread-dot" aria-label="Unread" /> : null}
      {onSelect ? (
        // The desktop checkbox is the accessible control; there the avatar is a pointer shortcut.
        <button
          type="button"
          className="reader-avatar-button"
          aria-label="Select message"
          aria-pressed={isSelected}
          aria-hidden={isMobile ? undefined : true}
          tabIndex={isMobile ? undefined : -1}
          onClick={onSelect}
        >
          <Avatar name={from.name || from.address} size={40} isSelected={isSelected} isEncrypted={Boolean(message.encrypted)} />
        </button>
      ) : (
        <Avatar name={from.name || from.address} size={40} isEncrypted={Boolean(message.encrypted)} />
      )}
      <div className="reader-recipient-main" onClick={onToggle} role={onToggle ? 'button' : undefined}>
        <div className="reader-sender">
          {from.name ? <strong>{from.name}</strong> : null}
          {!isMobile || !from.name ? <span className="reader-sender-address">{from.address}</span> : null}
        </div>
        {isExpanded ? (
          <button
            type="button"
            className="reader-to"
            aria-expanded={isDetailsOpen}
            onClick={(event) => {
              event.stopPropagation();
              setIsDetailsOpen((open) => !open);
            }}
          >
            to {(message.to ?? []).map((participant) => participant.address).join(', ')} ▾
          </button>
        ) : (
          <div className={message.seen ? 'reader-intro' : 'reader-intro reader-intro-unread'}>{intro}</div>
        )}
        {isExpanded && isDetailsOpen ? <ReaderDetails message={message} /> : null}
      </div>
      <time className="reader-date" dateTime={message.date}>
        {date}
      </time>
      <ReaderRecipientActions
        message={message}
        isExpanded={isExpanded}
        isThreadEntry={isThreadEntry}
        isEncryptedContent={isEncryptedContent}
        onReply={onReply}
        onForward={onForward}
      />
    </div>
  );
}
