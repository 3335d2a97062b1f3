// Requests the composer makes after a save, a send or a delete.
import { composerApi, type PasswordReplyArgs } from '../core/api/composerApi';
import { messageApi } from '../core/api/messageApi';
import { userApi } from '../core/api/userApi';
import type { OutgoingMessage, PasswordMessageBody } from '../core/records';
import { DEFAULT_MAILBOXES_PATH } from '../core/constants';
import { messageSlice } from '../core/store/messageSlice';
import type { AppDispatch, RootState } from '../core/store/store';

/** Reloads the list shown behind the composer; with `onlyDrafts`, only while Drafts is shown. Failures are not shown. */
export async function refreshSelectedList(dispatch: AppDispatch, getState: () => RootState, onlyDrafts = false, mailbox?: string) {
  const selected = getState().mailbox.selected;
  if (!selected) return;
  if (onlyDrafts && selected.path !== DEFAULT_MAILBOXES_PATH.DRAFTS) return;
  if (mailbox !== undefined && selected.id !== mailbox) return;
  try {
    const data = await dispatch(messageApi.endpoints.refreshMessages.initiate({ mailbox: selected.id })).unwrap();
    dispatch(messageSlice.actions.setData({ ...data, results: data.results ?? [], total: data.total ?? 0 }));
  } catch (error) {
    console.error('Failed to refresh messages: ', error);
  }
}

export async function deleteDraft(dispatch: AppDispatch, mailbox: string, id: number): Promise<void> {
  await dispatch(messageApi.endpoints.deleteMessage.initiate({ mailbox, message: id })).unwrap();
}

export function saveDraft(dispatch: AppDispatch, body: OutgoingMessage) {
  return dispatch(composerApi.endpoints.saveDraft.initiate(body)).unwrap();
}

export function sendPlain(dispatch: AppDispatch, body: OutgoingMessage) {
  return dispatch(composerApi.endpoints.sendMessage.initiate(body)).unwrap();
}

export function sendPasswordMessage(dispatch: AppDispatch, body: PasswordMessageBody) {
  return dispatch(composerApi.endpoints.sendPasswordMessage.initiate(body)).unwrap();
}

export function replyPasswordMessage(dispatch: AppDispatch, body: PasswordReplyArgs) {
  return dispatch(composerApi.endpoints.replyPasswordMessage.initiate(body)).unwrap();
}

/** The published key of an address; rejects when the service knows none. */
export async function lookupPublicKey(dispatch: AppDispatch, address: string): Promise<string> {
  return (await dispatch(userApi.endpoints.getPublicKey.initiate(address)).unwrap()).publicKey;
}
