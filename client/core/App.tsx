import { Provider as StoreProvider } from 'react-redux';
import { AppRouter } from './AppRouter';
import { UiProvider } from './layout/UiProvider';
import type { AppStore } from './store/store';
import { ToastProvider } from './ToastProvider';

/**
 * The provider stack. Pages declare their own title and meta tags, which React hoists into the
 * document head.
 */
export function App({ store }: { store: AppStore }) {
  return (
    <StoreProvider store={store}>
      <AppRouter />
      <UiProvider />
      <ToastProvider />
    </StoreProvider>
  );
}
