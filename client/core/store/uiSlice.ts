import { createSlice, type PayloadAction } from '@reduxjs/toolkit';

const noop = () => {};
type Callback = (...args: unknown[]) => unknown;

/** A dialog's entry: its open state and whatever parameters the opener passed. */
export interface ModalEntry {
  isOpen: boolean;
  onSuccess?: Callback;
  onCancel?: Callback;
  [parameter: string]: unknown;
}

interface EncryptParty {
  address: string;
  name?: string | null;
}

/** What the protection dialogs show of the message about to be sent. */
export interface EncryptDetails {
  from: EncryptParty;
  to: EncryptParty[];
  cc: EncryptParty[];
  bcc: EncryptParty[];
  subject: string;
}

/** `expiration`: ISO 8601 with seconds and offset; '' for the default expiry. */
export interface EncryptPasswordValues {
  password: string;
  hint: string;
  expiration: string;
}
export type EncryptFileValues = Omit<EncryptPasswordValues, 'expiration'>;

/**
 * A protection dialog's entry. `onSuccess` runs the send and is awaited; it resolves `false` when the
 * send refused (the dialog stays open). `onCancel` gets the values typed so far.
 */
export interface EncryptEntry<Values> {
  isOpen: boolean;
  defaultValues?: Partial<Values>;
  details?: EncryptDetails;
  onSuccess?: (values: Values) => Promise<unknown> | unknown;
  onCancel?: (values: Values) => void;
}
export type EncryptPasswordEntry = EncryptEntry<EncryptPasswordValues>;
export type EncryptFileEntry = EncryptEntry<EncryptFileValues>;

export interface ExpiredAddressNotification {
  isOpen: boolean;
  address: string | null;
  period: number | null;
  deactivated: boolean;
  isCheckboxVisible?: boolean;
  addressId?: string;
}

export interface UiState {
  modals: {
    password: ModalEntry;
    recovery: ModalEntry;
    encryptPassword: EncryptPasswordEntry;
    encryptFile: EncryptFileEntry;
    unlockMessage: ModalEntry;
    expiredMessage: ModalEntry;
    shortAddress: ModalEntry;
    action: ModalEntry;
    createAddress: ModalEntry;
  };
  notifications: {
    expiredAddress: ExpiredAddressNotification;
  };
}

export type ModalKey = keyof UiState['modals'];

function initialModals(): UiState['modals'] {
  return {
    password: { isOpen: false, width: 450, title: '', description: '' },
    recovery: { isOpen: false, onCancel: noop },
    encryptPassword: { isOpen: false },
    encryptFile: { isOpen: false },
    unlockMessage: { isOpen: false, onSuccess: noop },
    expiredMessage: { isOpen: false },
    shortAddress: { isOpen: false, cancelObjectString: '' },
    action: { isOpen: false, onSuccess: noop },
    createAddress: { isOpen: false, onCancel: noop, defaultStep: 'type' },
  };
}

function initialNotifications(): UiState['notifications'] {
  return { expiredAddress: { isOpen: false, address: null, period: null, deactivated: false } };
}

const initialState: UiState = { modals: initialModals(), notifications: initialNotifications() };

export type ModalPayload = Partial<ModalEntry>;

// An opener replaces the whole entry: fields it does not pass are absent, not reset. It opens the
// dialog unless the payload says otherwise, which is how dialogs close themselves.
const opener =
  (key: Exclude<ModalKey, 'encryptPassword' | 'encryptFile'>) =>
  (state: UiState, action: PayloadAction<ModalPayload | undefined>) => {
    state.modals[key] = { ...action.payload, isOpen: action.payload?.isOpen ?? true };
  };

export const uiSlice = createSlice({
  name: 'ui',
  initialState,
  reducers: {
    verifyPassword: opener('password'),
    modalRecovery: opener('recovery'),
    cleanModalRecovery(state) {
      state.modals.recovery = initialModals().recovery;
    },
    modalEncryptPassword(state, action: PayloadAction<Partial<EncryptPasswordEntry>>) {
      state.modals.encryptPassword = { ...action.payload, isOpen: action.payload.isOpen ?? true };
    },
    modalEncryptFile(state, action: PayloadAction<Partial<EncryptFileEntry>>) {
      state.modals.encryptFile = { ...action.payload, isOpen: action.payload.isOpen ?? true };
    },
    modalUnlockMessage: opener('unlockMessage'),
    expiredMessage: opener('expiredMessage'),
    shortAddress: opener('shortAddress'),
    modalAction: opener('action'),
    createAddress: opener('createAddress'),
    expiredAddress(state, action: PayloadAction<Partial<ExpiredAddressNotification>>) {
      state.notifications.expiredAddress = {
        ...(action.payload as ExpiredAddressNotification),
        isOpen: action.payload.isOpen ?? true,
      };
    },
    cleanNotifications(state) {
      state.notifications = initialNotifications();
    },
    clean(state) {
      state.modals = initialModals();
    },
  },
});
