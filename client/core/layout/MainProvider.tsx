import { useEffect } from 'react';
import { Outlet, useNavigate, useParams } from 'react-router';
import { aliasApi } from '../api/aliasApi';
import { mailboxApi } from '../api/mailboxApi';
import { messageApi } from '../api/messageApi';
import { userApi } from '../api/userApi';
import { APP_ROUTES, DEFAULT_MAILBOXES_PATH, MAILBOX_POLL_INTERVAL_MS } from '../constants';
import { isMobile } from '../device';
import { useInterval } from '../hooks/useInterval';
import { useOffline } from '../hooks/useOffline';
import { useNotifications } from '../push/useNotifications';
import { mailboxSlice } from '../store/mailboxSlice';
import { messageSlice } from '../store/messageSlice';
import { useAppDispatch, useAppSelector } from '../store/store';
import { ComposerWrapper } from '../../composer/ComposerWrapper';
import { AppLoader } from './AppLoader';
import { Header } from './Header';
import { Sidebar } from './Sidebar';

function preventGesture(event: Event) {
  event.preventDefault();
}

/** Follows the route's mailbox: selects it once the list knows it, or falls back to the inbox. */
function useRouteMailbox(routeMailbox: string | undefined) {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const mailboxes = useAppSelector((state) => state.mailbox.data);

  useEffect(() => {
    if (mailboxes.length === 0 || routeMailbox === undefined) return;
    const match = mailboxes.find((mailbox) => mailbox.id === routeMailbox);
    if (match) {
      dispatch(mailboxSlice.actions.setSelected(match));
      return;
    }
    // With no inbox in the list there is nowhere to go: stay.
    const inbox = mailboxes.find((mailbox) => mailbox.path === DEFAULT_MAILBOXES_PATH.INBOX);
    if (inbox) navigate(APP_ROUTES.MAILBOX(inbox.id), { replace: true });
  }, [mailboxes, routeMailbox, dispatch, navigate]);

  useEffect(() => {
    dispatch(messageSlice.actions.setSelected([]));
  }, [routeMailbox, dispatch]);
}

/** Data and layout of the signed-in area. */
export function MainProvider() {
  const navigate = useNavigate();
  const { mailbox: routeMailbox } = useParams();
  const token = useAppSelector((state) => state.user.token);
  const isDeleted = useAppSelector((state) => state.user.isDeleted);
  const selectedId = useAppSelector((state) => state.mailbox.selected?.id ?? null);

  useEffect(() => {
    if (!token && !isDeleted) navigate(APP_ROUTES.AUTH.SIGN_IN);
  }, [token, isDeleted, navigate]);

  const mailboxes = mailboxApi.useGetMailboxesQuery({ mailbox: selectedId }, { skip: !token, refetchOnMountOrArgChange: true });
  userApi.useGetProfileQuery({ isMount: true }, { skip: !token, refetchOnMountOrArgChange: true });
  aliasApi.useGetAliasesQuery({ isMount: true }, { skip: !token, refetchOnMountOrArgChange: true });
  messageApi.useGetMessagesQuery(
    { mailbox: selectedId ?? '' },
    { skip: !token || !selectedId, refetchOnMountOrArgChange: true },
  );

  // The poll runs on the worker-backed timer, so it keeps its rate while the window is hidden.
  useInterval(
    () => {
      if (!mailboxes.isUninitialized) void mailboxes.refetch();
    },
    token ? MAILBOX_POLL_INTERVAL_MS : null,
  );

  useRouteMailbox(routeMailbox);
  useOffline();
  useNotifications(token);

  useEffect(() => {
    document.addEventListener('gesturestart', preventGesture);
    return () => document.removeEventListener('gesturestart', preventGesture);
  }, []);

  if (isMobile) {
    return (
      <div className="layout layout-mobile">
        <AppLoader />
        <Outlet />
        <ComposerWrapper />
      </div>
    );
  }
  return (
    <div className="layout">
      <Sidebar />
      <main className="layout-main">
        <AppLoader />
        <Header />
        <Outlet />
      </main>
      <ComposerWrapper />
    </div>
  );
}
