import { combineReducers, configureStore } from '@reduxjs/toolkit';
import { useDispatch, useSelector } from 'react-redux';
import { aliasApi } from '../api/aliasApi';
import { composerApi } from '../api/composerApi';
import { mailboxApi } from '../api/mailboxApi';
import { messageApi } from '../api/messageApi';
import { productsApi } from '../api/productsApi';
import { settingApi } from '../api/settingApi';
import { userApi } from '../api/userApi';
import { voiceApi } from '../api/voiceApi';
import { aliasSlice } from './aliasSlice';
import { composerSlice } from './composerSlice';
import { mailboxSlice } from './mailboxSlice';
import { messageSlice } from './messageSlice';
import { settingsSlice } from './settingsSlice';
import { uiSlice } from './uiSlice';
import { userSlice, type UserState } from './userSlice';

const rootReducer = combineReducers({
  ui: uiSlice.reducer,
  setting: settingsSlice.reducer,
  composer: composerSlice.reducer,
  message: messageSlice.reducer,
  alias: aliasSlice.reducer,
  mailbox: mailboxSlice.reducer,
  user: userSlice.reducer,
  [userApi.reducerPath]: userApi.reducer,
  [mailboxApi.reducerPath]: mailboxApi.reducer,
  [aliasApi.reducerPath]: aliasApi.reducer,
  [messageApi.reducerPath]: messageApi.reducer,
  [composerApi.reducerPath]: composerApi.reducer,
  [settingApi.reducerPath]: settingApi.reducer,
  [voiceApi.reducerPath]: voiceApi.reducer,
  [productsApi.reducerPath]: productsApi.reducer,
});

/** A fresh store; the user slice restores the persisted session values as it is created. */
export function createAppStore(preloaded: { user?: UserState } = {}) {
  return configureStore({
    reducer: rootReducer,
    preloadedState: preloaded,
    middleware: (getDefault) =>
      // Slices hold functions (dialog callbacks, the composer's success callback).
      getDefault({ serializableCheck: false }).concat(
        userApi.middleware,
        mailboxApi.middleware,
        aliasApi.middleware,
        messageApi.middleware,
        composerApi.middleware,
        settingApi.middleware,
        voiceApi.middleware,
        productsApi.middleware,
      ),
  });
}

export type AppStore = ReturnType<typeof createAppStore>;
export type RootState = ReturnType<AppStore['getState']>;
export type AppDispatch = AppStore['dispatch'];

export const useAppDispatch = useDispatch.withTypes<AppDispatch>();
export const useAppSelector = useSelector.withTypes<RootState>();
