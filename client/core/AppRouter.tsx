import { createBrowserRouter, Navigate, RouterProvider, type RouteObject } from 'react-router';
import { APP_ROUTES } from './constants';
import { AuthRoute } from './layout/AuthRoute';
import { ComposerHost } from './pages/placeholders';
import { PageLoadFailed, PageLoading } from './RouteFallbacks';
import { DeletedPage } from '../auth/DeletedPage';
import { RecoveryPage } from '../auth/RecoveryPage';
import { SignInPage } from '../auth/SignInPage';
import { SignUpPage } from '../auth/SignUpPage';
import { WelcomePage } from '../auth/WelcomePage';

// The signed-out pages are in the first load; the signed-in area and the encrypted-content page are
// fetched when first routed to. On a navigation the current page stays until the code has arrived;
// on the first load the loader shows meanwhile.
export const routes: RouteObject[] = [
  {
    errorElement: <PageLoadFailed />,
    hydrateFallbackElement: <PageLoading />,
    children: [
      { path: APP_ROUTES.AUTH.SIGN_IN, element: <AuthRoute><SignInPage /></AuthRoute> },
      { path: APP_ROUTES.AUTH.SIGN_UP, element: <AuthRoute><SignUpPage /></AuthRoute> },
      { path: APP_ROUTES.AUTH.WELCOME, element: <AuthRoute><WelcomePage /></AuthRoute> },
      { path: APP_ROUTES.AUTH.RECOVERY, element: <AuthRoute><RecoveryPage /></AuthRoute> },
      {
        path: APP_ROUTES.ENCRYPTED(':key'),
        lazy: async () => {
          const { EncryptedContentPage } = await import('../encrypted/EncryptedContentPage');
          return { element: <><EncryptedContentPage /><ComposerHost /></> };
        },
      },
      { path: APP_ROUTES.AUTH.DELETED, element: <DeletedPage /> },
      {
        lazy: async () => ({ Component: (await import('./layout/MainProvider')).MainProvider }),
        children: [
          {
            path: APP_ROUTES.MAILBOX(':mailbox'),
            lazy: async () => ({ Component: (await import('../mail/list/MailboxPage')).MailboxPage }),
          },
          {
            path: APP_ROUTES.MESSAGE(':mailbox', ':id'),
            lazy: async () => ({ Component: (await import('../mail/reader/ReaderPage')).ReaderPage }),
          },
        ],
      },
      // Anything else, "/" included, starts at sign-in; the search part is dropped.
      { path: '*', element: <Navigate to={APP_ROUTES.AUTH.SIGN_IN} replace /> },
    ],
  },
];

let router: ReturnType<typeof createBrowserRouter> | null = null;

export function AppRouter() {
  router ??= createBrowserRouter(routes);
  return <RouterProvider router={router} />;
}
