import type { Dispatch } from '@reduxjs/toolkit';
import { aliasSlice } from './aliasSlice';
import { composerSlice } from './composerSlice';
import { mailboxSlice } from './mailboxSlice';
import { messageSlice } from './messageSlice';
import { uiSlice } from './uiSlice';
import { userSlice } from './userSlice';

/**
 * Ends the session: clears the slices and the persisted values. The settings slice, the ui
 * notifications and the endpoint caches stay as they are. Dispatch it: `dispatch(resetStore())`.
 */
export const resetStore =
  ({ isDeleted = false }: { isDeleted?: boolean } = {}) =>
  (dispatch: Dispatch) => {
    dispatch(userSlice.actions.setIsDeleted(isDeleted));
    dispatch(composerSlice.actions.clean());
    dispatch(userSlice.actions.clean());
    dispatch(uiSlice.actions.clean());
    dispatch(messageSlice.actions.clean());
    dispatch(mailboxSlice.actions.clean());
    dispatch(aliasSlice.actions.clean());
  };
