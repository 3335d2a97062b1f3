import { useNavigate } from 'react-router';
import { APP_ROUTES, DEFAULT_MAILBOXES_PATH } from '../../core/constants';
import type { Mailbox } from '../../core/records';
import { aliasSlice } from '../../core/store/aliasSlice';
import { mailboxSlice } from '../../core/store/mailboxSlice';
import { messageSlice } from '../../core/store/messageSlice';
import { useAppDispatch, useAppSelector } from '../../core/store/store';

/**
 * Choosing a mailbox in the sidebar or the mobile menu: skeleton when it changes, selection cleared,
 * route followed. The sidebar's inbox also clears the alias filter; the mobile menu keeps it.
 */
export function useChooseMailbox({ keepAliasFilter = false }: { keepAliasFilter?: boolean } = {}) {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const selectedId = useAppSelector((state) => state.mailbox.selected?.id);
  return (mailbox: Mailbox) => {
    if (!keepAliasFilter && mailbox.path === DEFAULT_MAILBOXES_PATH.INBOX) dispatch(aliasSlice.actions.setSelected(null));
    if (mailbox.id !== selectedId) {
      dispatch(messageSlice.actions.setIsValidating(true));
      dispatch(mailboxSlice.actions.setSelected(mailbox));
    }
    dispatch(messageSlice.actions.setSelected([]));
    navigate(APP_ROUTES.MAILBOX(mailbox.id));
  };
}
