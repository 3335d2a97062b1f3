import type { AliasState } from './aliasSlice';
import type { ComposerState } from './composerSlice';
import type { MailboxState } from './mailboxSlice';
import type { MessageState } from './messageSlice';
import type { SettingsState } from './settingsSlice';
import type { UiState } from './uiSlice';
import type { UserState } from './userSlice';

/** The slice part of the store's state, for code that the store itself depends on. */
export interface RootStateSlices {
  ui: UiState;
  setting: SettingsState;
  composer: ComposerState;
  message: MessageState;
  alias: AliasState;
  mailbox: MailboxState;
  user: UserState;
}

/** The slices as seen from an endpoint's handlers, whose state type knows only their own cache. */
export function slicesOf(getState: () => unknown): RootStateSlices {
  return getState() as RootStateSlices;
}
