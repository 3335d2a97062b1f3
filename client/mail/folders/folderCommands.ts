// Creating, renaming and deleting custom folders. The service's answers are not inspected: the list
// refresh afterwards shows what the service actually did.
import { useCallback } from 'react';
import { useNavigate } from 'react-router';
import { toast } from 'react-toastify';
import { mailboxApi } from '../../core/api/mailboxApi';
import { messageApi } from '../../core/api/messageApi';
import { APP_ROUTES } from '../../core/constants';
import { isMobile } from '../../core/device';
import type { BatchEntry, Mailbox } from '../../core/records';
import { uiSlice } from '../../core/store/uiSlice';
import { useAppDispatch, useAppSelector, type AppDispatch } from '../../core/store/store';

export const FOLDER_EXISTS_TEXT = 'This folder already exists';
export const FOLDER_NAME_LIMIT = 16;

const sameText = (a: string, b: string) => a.toLocaleLowerCase() === b.toLocaleLowerCase();

/** A new folder may not repeat any mailbox's shown name. */
export function isDuplicateName(mailboxes: readonly Pick<Mailbox, 'name'>[], name: string): boolean {
  return mailboxes.some((mailbox) => sameText(mailbox.name, name));
}

/** A rename may not repeat any mailbox's path. */
export function isDuplicatePath(mailboxes: readonly Pick<Mailbox, 'path'>[], path: string): boolean {
  return mailboxes.some((mailbox) => sameText(mailbox.path, path));
}

export const FOLDER_NOT_EMPTIED_TEXT = 'The folder was kept: its emails could not be moved';

// The service refuses larger selections.
const MOVE_CHUNK = 5000;

/**
 * Moves every message of the folder (all pages) to `destination`, then deletes the folder and refreshes
 * the list. Deleting a folder deletes what is still in it, so a failed fetch or move keeps the folder
 * and throws instead.
 */
export async function deleteFolder(dispatch: AppDispatch, folder: Pick<Mailbox, 'id'>, destination: string): Promise<void> {
  const messages: BatchEntry[] = [];
  let cursor: string | null | undefined;
  do {
    const params = cursor ? `?cursor=${cursor}` : '';
    const page = await dispatch(messageApi.endpoints.refreshMessages.initiate({ mailbox: folder.id, params }));
    if ('error' in page) throw new Error(FOLDER_NOT_EMPTIED_TEXT);
    for (const message of page.data?.results ?? []) messages.push({ uid: message.id, mailbox: message.mailbox });
    cursor = page.data?.nextCursor;
  } while (cursor);
  for (let start = 0; start < messages.length; start += MOVE_CHUNK) {
    const moved = await dispatch(
      messageApi.endpoints.moveMessage.initiate({ destination, batch: messages.slice(start, start + MOVE_CHUNK) }),
    );
    if ('error' in moved) throw new Error(FOLDER_NOT_EMPTIED_TEXT);
  }
  await dispatch(mailboxApi.endpoints.deleteMailbox.initiate(folder.id));
  await dispatch(mailboxApi.endpoints.refreshMailboxes.initiate());
}

export function useFolderCommands() {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const mailboxes = useAppSelector((state) => state.mailbox.data);
  const hasProfile = useAppSelector((state) => state.user.data !== null);

  /** `onDone` runs once the dialog has closed after a successful create. */
  const openCreate = useCallback(
    (onCancel?: () => void, onDone?: () => void) => {
      dispatch(
        uiSlice.actions.modalAction({
          title: 'Create new folder',
          buttonTitle: 'Create',
          inputProps: { placeholder: 'Type folder name...', maxLength: FOLDER_NAME_LIMIT, 'aria-label': 'Folder name' },
          onCancel,
          onDone,
          onSuccess: async (value: unknown) => {
            const path = String(value);
            if (isDuplicateName(mailboxes, path)) throw new Error(FOLDER_EXISTS_TEXT);
            await dispatch(mailboxApi.endpoints.createMailbox.initiate({ path }));
            await dispatch(mailboxApi.endpoints.refreshMailboxes.initiate());
          },
        }),
      );
    },
    [dispatch, mailboxes],
  );

  const openRename = useCallback(
    (folder: Mailbox, onDone?: () => void) => {
      dispatch(
        uiSlice.actions.modalAction({
          title: 'Rename folder',
          buttonTitle: 'Rename',
          width: 450,
          // The mobile sheet starts from the shown name.
          defaultValue: isMobile ? folder.name : folder.path,
          inputProps: {
            placeholder: isMobile ? 'New folder...' : 'Type your folder...',
            maxLength: FOLDER_NAME_LIMIT,
            'aria-label': 'Folder name',
          },
          onDone,
          onSuccess: async (value: unknown) => {
            const path = String(value);
            if (!hasProfile) return;
            if (isDuplicatePath(mailboxes, path)) throw new Error(FOLDER_EXISTS_TEXT);
            await dispatch(mailboxApi.endpoints.updateMailbox.initiate({ mailbox: folder.id, data: { path } }));
            await dispatch(mailboxApi.endpoints.refreshMailboxes.initiate());
          },
        }),
      );
    },
    [dispatch, mailboxes, hasProfile],
  );

  const remove = useCallback(
    async (folder: Mailbox, destination: string) => {
      try {
        await deleteFolder(dispatch, folder, destination);
      } catch (error) {
        toast.error(error instanceof Error ? error.message : FOLDER_NOT_EMPTIED_TEXT);
        await dispatch(mailboxApi.endpoints.refreshMailboxes.initiate());
        return;
      }
      if (isMobile) {
        toast.dismiss();
        toast.success('Folder is deleted successfully', { toastId: 'deleted' });
      } else {
        toast.success('Folder is deleted successfully');
      }
      navigate(APP_ROUTES.MAILBOX(destination));
    },
    [dispatch, navigate],
  );

  return { openCreate, openRename, remove };
}
