import { DragDropContext, Draggable, Droppable, type DropResult } from '@hello-pangea/dnd';
import { memo, useEffect, useMemo, useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { useStore } from 'react-redux';
import { Link } from 'react-router';
import { mailboxApi } from '../../core/api/mailboxApi';
import { messageApi } from '../../core/api/messageApi';
import { userApi } from '../../core/api/userApi';
import { APP_ROUTES, DEFAULT_MAILBOXES_PATH } from '../../core/constants';
import type { Mailbox } from '../../core/records';
import { messageSlice } from '../../core/store/messageSlice';
import { useAppDispatch, useAppSelector, type RootState } from '../../core/store/store';
import { userSlice } from '../../core/store/userSlice';
import { Popover } from '../../kit/Popover';
import { Tooltip } from '../../kit/Tooltip';
import { ArrowDownIcon, DotsIcon, MailboxIcon, PlusIcon, RefreshIcon } from '../icons';
import { DeleteMailboxDialog } from './DeleteMailboxForm';
import { useFolderCommands } from './folderCommands';
import { customFolderList, isMarker, mainMailboxes, positionsOf, reorderFolders, visibleFolders } from './folderList';
import { UnseenBadge } from './UnseenBadge';
import { useChooseMailbox } from './useChooseMailbox';
import '../mail.css';

const SPIN_MS = 1000;

function RefreshInbox() {
  const dispatch = useAppDispatch();
  const store = useStore<RootState>();
  const [spinning, setSpinning] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);

  const refresh = async (event: MouseEvent) => {
    event.preventDefault();
    event.stopPropagation();
    setSpinning(true);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setSpinning(false), SPIN_MS);
    await dispatch(mailboxApi.endpoints.refreshMailboxes.initiate());
    const mailbox = store.getState().mailbox.selected?.id;
    if (!mailbox) return;
    const answer = await dispatch(messageApi.endpoints.refreshMessages.initiate({ mailbox }));
    if ('data' in answer && answer.data) {
      dispatch(messageSlice.actions.setData({ ...answer.data, results: answer.data.results ?? [], total: answer.data.total ?? 0 }));
    }
  };

  return (
    <Tooltip content="Refresh inbox">
      <button type="button" className="folder-button" aria-label="Refresh inbox" onClick={(event) => void refresh(event)}>
        <RefreshIcon size={16} className={spinning ? 'folder-refresh-spin' : undefined} />
      </button>
    </Tooltip>
  );
}

function ItemAction({ folder, onDelete }: { folder: Mailbox; onDelete: (folder: Mailbox) => void }) {
  const [isOpen, setIsOpen] = useState(false);
  const { openRename } = useFolderCommands();
  return (
    <Popover
      isOpen={isOpen}
      onOpenChange={setIsOpen}
      align="right"
      label={`${folder.name} actions`}
      trigger={(props) => (
        <button type="button" className="folder-button folder-menu" aria-label={`${folder.name} actions`} {...props}>
          <DotsIcon size={16} />
        </button>
      )}
    >
      <div className="menu">
        <button
          type="button"
          className="menu-item"
          onClick={() => {
            setIsOpen(false);
            openRename(folder);
          }}
        >
          Rename
        </button>
        <button
          type="button"
          className="menu-item"
          onClick={() => {
            setIsOpen(false);
            onDelete(folder);
          }}
        >
          Delete
        </button>
      </div>
    </Popover>
  );
}

const FolderRow = memo(function FolderRow({
  mailbox,
  isSelected,
  onChoose,
  children,
}: {
  mailbox: Mailbox;
  isSelected: boolean;
  onChoose: (mailbox: Mailbox) => void;
  children?: ReactNode;
}) {
  return (
    <div className={isSelected ? 'folder-row folder-row-selected' : 'folder-row'}>
      <Link
        to={APP_ROUTES.MAILBOX(mailbox.id)}
        className="folder-link"
        aria-current={isSelected ? 'page' : undefined}
        onClick={(event) => {
          event.preventDefault();
          onChoose(mailbox);
        }}
      >
        <MailboxIcon path={mailbox.path} size={18} />
        <span className="folder-name">{mailbox.name}</span>
      </Link>
      {children}
      <UnseenBadge count={mailbox.unseen} />
    </div>
  );
});

/** The sidebar's folders: main mailboxes, then custom folders in the saved order with "More"/"Less". */
export function SidebarFolders() {
  const dispatch = useAppDispatch();
  const mailboxes = useAppSelector((state) => state.mailbox.data);
  const selectedId = useAppSelector((state) => state.mailbox.selected?.id);
  const profile = useAppSelector((state) => state.user.data);
  const [expanded, setExpanded] = useState(false);
  const [deleting, setDeleting] = useState<Mailbox | null>(null);
  const choose = useChooseMailbox();
  const { openCreate } = useFolderCommands();

  const main = useMemo(() => mainMailboxes(mailboxes), [mailboxes]);
  const custom = useMemo(() => customFolderList(mailboxes, profile?.mailboxPositions), [mailboxes, profile?.mailboxPositions]);
  const { entries } = visibleFolders(custom, expanded);

  const onDragEnd = (result: DropResult) => {
    const to = result.destination ? entries[result.destination.index] : undefined;
    const from = custom.findIndex((entry) => entry.id === entries[result.source.index]?.id);
    const next = reorderFolders(custom, from, to ? custom.findIndex((entry) => entry.id === to.id) : null);
    if (!next || !profile) return;
    const mailboxPositions = positionsOf(next);
    dispatch(userSlice.actions.setData({ ...profile, mailboxPositions }));
    dispatch(userApi.endpoints.updateProfile.initiate({ mailboxPositions }, { forceRefetch: true, subscribe: false }));
  };

  return (
    <nav className="folders" aria-label="Folders">
      <div className="folders-heading">
        <span>Folders</span>
        <Tooltip content="Create new folder">
          <button type="button" className="folder-button" aria-label="Create new folder" onClick={() => openCreate()}>
            <PlusIcon size={16} />
          </button>
        </Tooltip>
      </div>
      <ul className="folders-list">
        {main.map((mailbox) => (
          <li key={mailbox.id}>
            <FolderRow mailbox={mailbox} isSelected={mailbox.id === selectedId} onChoose={choose}>
              {mailbox.path === DEFAULT_MAILBOXES_PATH.INBOX ? <RefreshInbox /> : null}
            </FolderRow>
          </li>
        ))}
      </ul>
      <DragDropContext onDragEnd={onDragEnd}>
        <Droppable droppableId="custom-folders">
          {(drop) => (
            <ul className="folders-list" ref={drop.innerRef} {...drop.droppableProps} aria-label="Custom folders">
              {entries.map((entry, index) => (
                <Draggable key={entry.id} draggableId={entry.id} index={index} isDragDisabled={isMarker(entry)}>
                  {(drag) => (
                    <li ref={drag.innerRef} {...drag.draggableProps} {...drag.dragHandleProps} data-folder={entry.id}>
                      {isMarker(entry) ? (
                        <button type="button" className="folder-toggle" aria-expanded={expanded} onClick={() => setExpanded(!expanded)}>
                          <ArrowDownIcon size={16} className={expanded ? 'folder-toggle-open' : undefined} />
                          {expanded ? 'Less' : 'More'}
                        </button>
                      ) : (
                        <FolderRow mailbox={entry} isSelected={entry.id === selectedId} onChoose={choose}>
                          <ItemAction folder={entry} onDelete={setDeleting} />
                        </FolderRow>
                      )}
                    </li>
                  )}
                </Draggable>
              ))}
              {drop.placeholder}
            </ul>
          )}
        </Droppable>
      </DragDropContext>
      {deleting ? <DeleteMailboxDialog folder={deleting} onClose={() => setDeleting(null)} /> : null}
    </nav>
  );
}
