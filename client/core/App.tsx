import { lazy, Suspense, useState } from 'react';
import { Provider as StoreProvider } from 'react-redux';
import { AppRouter } from './AppRouter';
import { LoadFailedBoundary } from './RouteFallbacks';
import type { AppStore } from './store/store';
import { useAppSelector } from './store/store';
import { ToastProvider } from './ToastProvider';

const UiProvider = lazy(async () => ({ default: (await import('./layout/UiProvider')).UiProvider }));

/**
 * The global dialogs' code is fetched once it can be needed: on entering the signed-in area or when
 * a signed-out page opens one of them. From then on they stay mounted.
 */
function GlobalDialogs() {
  const wanted = useAppSelector(
    (state) =>
      Boolean(state.user.token) ||
      Object.values(state.ui.modals).some((entry) => entry.isOpen) ||
      state.ui.notifications.expiredAddress.isOpen,
  );
  const [mounted, setMounted] = useState(wanted);
  if (wanted && !mounted) setMounted(true);
  if (!mounted) return null;
  return (
    <LoadFailedBoundary>
      <Suspense fallback={null}>
        <UiProvider />
      </Suspense>
    </LoadFailedBoundary>
  );
}

/**
 * The provider stack. Pages declare their own title and meta tags, which React hoists into the
 * document head.
 */
export function App({ store }: { store: AppStore }) {
  return (
    <StoreProvider store={store}>
      <AppRouter />
      <GlobalDialogs />
      <ToastProvider />
    </StoreProvider>
  );
}
