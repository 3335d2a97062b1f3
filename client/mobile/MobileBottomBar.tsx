import { DEFAULT_MAILBOXES_PATH } from '../core/constants';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { MoveFolder } from '../mail/folders/MoveFolder';
import { MailIcon, MoveIcon, ReadIcon, StarIcon, TrashIcon } from '../mail/icons';
import { deleteMessages, markFlagged, markSeen, moveMessages, selectedAmong } from '../mail/list/messageActions';
import { useShownMessages } from '../mail/list/useShownMessages';
import './mobileList.css';

/** The actions on the selected messages, along the bottom edge while anything is selected. */
export function MobileBottomBar() {
  const dispatch = useAppDispatch();
  const selection = useAppSelector((state) => state.message.selected);
  const allMessages = useAppSelector((state) => state.message.data.results ?? []);
  const path = useAppSelector((state) => state.mailbox.selected?.path);
  const rows = useShownMessages();
  if (selection.length === 0) return null;

  const selectedRows = selectedAmong(rows, selection);
  const allRead = selectedRows.length > 0 && selectedRows.every((row) => row.seen);
  const anyStarred = selectedAmong(allMessages, selection).some((message) => message.flagged);
  const deletesForever = path === DEFAULT_MAILBOXES_PATH.TRASH || path === DEFAULT_MAILBOXES_PATH.DRAFTS;

  return (
    <div className="bottom-bar" role="toolbar" aria-label="Selected messages">
      <button type="button" className="mobile-bar-button" onClick={() => void dispatch(markSeen(selection, !allRead))}>
        {allRead ? <MailIcon size={22} /> : <ReadIcon size={22} />}
        {allRead ? 'Unread' : 'Read'}
      </button>
      <button type="button" className="mobile-bar-button" onClick={() => void dispatch(markFlagged(selection, !anyStarred))}>
        <StarIcon size={22} color={anyStarred ? undefined : '#F5B400'} />
        {anyStarred ? 'Mark no star' : 'Mark star'}
      </button>
      <MoveFolder
        onSubmit={(mailbox) => dispatch(moveMessages(selection, mailbox.id))}
        trigger={(props) => (
          <button type="button" className="mobile-bar-button" {...props}>
            <MoveIcon size={22} />
            Move to
          </button>
        )}
      />
      <button type="button" className="mobile-bar-button" onClick={() => void dispatch(deleteMessages(selection))}>
        <TrashIcon size={22} />
        {deletesForever ? 'Delete' : 'Trash'}
      </button>
    </div>
  );
}
