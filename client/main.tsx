// The base styles first: the styles of the feature modules follow them in the one sheet and override them.
import './assets/index.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './core/App';
import { initPushClient } from './core/push/pushClient';
import { createAppStore } from './core/store/store';
import { restoredUserState } from './core/store/userSlice';

// Start-up order: the cookie store exists once its module is loaded; then the session is read
// from storage, the push client starts, the store is created and the page is drawn.
const user = restoredUserState();
initPushClient();
const store = createAppStore({ user });

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App store={store} />
  </StrictMode>,
);
