import { AccountRecoveryDialog } from '../../auth/AccountRecoveryDialog';
import { VerifyPasswordDialog } from '../../auth/VerifyPasswordDialog';
import { Modal } from '../../kit/Modal';
import { ModalAction } from '../../mail/folders/ActionForm';
import { ModalCreateAddress } from '../../settings/ModalCreateAddress';
import { ModalShortAddress } from '../../settings/shortAddress/ModalShortAddress';
import { ExpiredMessageDialog } from '../../mail/protected/ExpiredMessageDialog';
import { UnlockMessageDialog } from '../../mail/protected/UnlockMessageDialog';
import { isMobile } from '../device';
import { uiSlice, type ModalKey } from '../store/uiSlice';
import { useAppDispatch, useAppSelector } from '../store/store';

// Dialogs whose screens come later share this frame; the others have their own components below.
const openers = {
  encryptPassword: uiSlice.actions.modalEncryptPassword,
  encryptFile: uiSlice.actions.modalEncryptFile,
} satisfies Partial<Record<ModalKey, unknown>>;
type FramedKey = keyof typeof openers;

const TITLES: Record<FramedKey, string> = {
  encryptPassword: 'Encrypt with password',
  encryptFile: 'Encrypt as file',
};

function GlobalDialog({ name }: { name: FramedKey }) {
  const dispatch = useAppDispatch();
  const entry = useAppSelector((state) => state.ui.modals[name]);
  if (!entry.isOpen) return null;
  const close = () => {
    entry.onCancel?.();
    dispatch(openers[name]({ isOpen: false }));
  };
  const title = typeof entry.title === 'string' && entry.title ? entry.title : TITLES[name];
  return <Modal title={title} onClose={close}>{null}</Modal>;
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
      <VerifyPasswordDialog />
      <AccountRecoveryDialog />
      <ModalAction />
      <UnlockMessageDialog />
      <ExpiredMessageDialog />
      <ModalCreateAddress />
      <ModalShortAddress />
      {(Object.keys(openers) as FramedKey[]).map((name) => (
        <GlobalDialog key={name} name={name} />
      ))}
      {/* The desktop layout shows the expiry notice as a panel of the mailbox page. */}
      {isMobile ? <ExpiredAddressSheet /> : null}
    </>
  );
}
