import { isMobile } from '../device';
import { uiSlice, type ModalKey } from '../store/uiSlice';
import { useAppDispatch, useAppSelector } from '../store/store';

const openers = {
  password: uiSlice.actions.verifyPassword,
  unlockMessage: uiSlice.actions.modalUnlockMessage,
  encryptPassword: uiSlice.actions.modalEncryptPassword,
  encryptFile: uiSlice.actions.modalEncryptFile,
  expiredMessage: uiSlice.actions.expiredMessage,
  recovery: uiSlice.actions.modalRecovery,
  action: uiSlice.actions.modalAction,
  shortAddress: uiSlice.actions.shortAddress,
  createAddress: uiSlice.actions.createAddress,
} satisfies Record<ModalKey, unknown>;

const TITLES: Record<ModalKey, string> = {
  password: 'Verify password',
  unlockMessage: 'Unlock message',
  encryptPassword: 'Encrypt with password',
  encryptFile: 'Encrypt as file',
  expiredMessage: 'Message expired',
  recovery: 'Recovery',
  action: 'Action',
  shortAddress: 'Short address',
  createAddress: 'Create address',
};

/** A global dialog's frame: a modal on the desktop layout, a bottom sheet on mobile. */
function GlobalDialog({ name }: { name: ModalKey }) {
  const dispatch = useAppDispatch();
  const entry = useAppSelector((state) => state.ui.modals[name]);
  if (!entry.isOpen) return null;
  const close = () => {
    entry.onCancel?.();
    dispatch(openers[name]({ isOpen: false }));
  };
  const title = typeof entry.title === 'string' && entry.title ? entry.title : TITLES[name];
  return (
    <div className="dialog-backdrop" onClick={close}>
      <div
        role="dialog"
        aria-label={title}
        className={isMobile ? 'dialog dialog-sheet' : 'dialog'}
        onClick={(event) => event.stopPropagation()}
      >
        <h2>{title}</h2>
        <button type="button" onClick={close}>
          Close
        </button>
      </div>
    </div>
  );
}

function ExpiredAddressSheet() {
  const dispatch = useAppDispatch();
  const notice = useAppSelector((state) => state.ui.notifications.expiredAddress);
  if (!notice.isOpen) return null;
  return (
    <div className="dialog-backdrop">
      <div role="dialog" aria-label="Address expiring" className="dialog dialog-sheet">
        <h2>{notice.address}</h2>
        <button type="button" onClick={() => dispatch(uiSlice.actions.cleanNotifications())}>
          Close
        </button>
      </div>
    </div>
  );
}

/** Mounts every global dialog once; each reads its state from the ui slice. */
export function UiProvider() {
  return (
    <>
      {(Object.keys(openers) as ModalKey[]).map((name) => (
        <GlobalDialog key={name} name={name} />
      ))}
      {/* The desktop layout shows the expiry notice as a panel of the mailbox page. */}
      {isMobile ? <ExpiredAddressSheet /> : null}
    </>
  );
}
