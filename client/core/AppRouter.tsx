import { createBrowserRouter, Navigate, RouterProvider, type RouteObject } from 'react-router';
import { APP_ROUTES } from './constants';
import { AuthRoute } from './layout/AuthRoute';
import { MainProvider } from './layout/MainProvider';
import { MailboxPage } from '../mail/list/MailboxPage';
import { ComposerHost } from './pages/placeholders';
import { EncryptedContentPage } from '../encrypted/EncryptedContentPage';
import { ReaderPage } from '../mail/reader/ReaderPage';
import { DeletedPage } from '../auth/DeletedPage';
import { RecoveryPage } from '../auth/RecoveryPage';
import { SignInPage } from '../auth/SignInPage';
import { SignUpPage } from '../auth/SignUpPage';
import { WelcomePage } from '../auth/WelcomePage';

export const routes: RouteObject[] = [
  { path: APP_ROUTES.AUTH.SIGN_IN, element: <AuthRoute><SignInPage /></AuthRoute> },
  { path: APP_ROUTES.AUTH.SIGN_UP, element: <AuthRoute><SignUpPage /></AuthRoute> },
  { path: APP_ROUTES.AUTH.WELCOME, element: <AuthRoute><WelcomePage /></AuthRoute> },
  { path: APP_ROUTES.AUTH.RECOVERY, element: <AuthRoute><RecoveryPage /></AuthRoute> },
  { path: APP_ROUTES.ENCRYPTED(':key'), element: <><EncryptedContentPage /><ComposerHost /></> },
  { path: APP_ROUTES.AUTH.DELETED, element: <DeletedPage /> },
  {
    element: <MainProvider />,
    children: [
      { path: APP_ROUTES.MAILBOX(':mailbox'), element: <MailboxPage /> },
      { path: APP_ROUTES.MESSAGE(':mailbox', ':id'), element: <ReaderPage /> },
    ],
  },
  // Anything else, "/" included, starts at sign-in; the search part is dropped.
  { path: '*', element: <Navigate to={APP_ROUTES.AUTH.SIGN_IN} replace /> },
];

let router: ReturnType<typeof createBrowserRouter> | null = null;

export function AppRouter() {
  router ??= createBrowserRouter(routes);
  return <RouterProvider router={router} />;
}
