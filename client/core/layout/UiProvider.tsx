import { AccountRecoveryDialog } from '../../auth/AccountRecoveryDialog';
import { VerifyPasswordDialog } from '../../auth/VerifyPasswordDialog';
import { ModalAction } from '../../mail/folders/ActionForm';
import { ModalCreateAddress } from '../../settings/ModalCreateAddress';
import { ModalShortAddress } from '../../settings/shortAddress/ModalShortAddress';
import { ExpiredMessageDialog } from '../../mail/protected/ExpiredMessageDialog';
import { UnlockMessageDialog } from '../../mail/protected/UnlockMessageDialog';
import { ModalEncryptFile } from '../../mail/protected/ModalEncryptFile';
import { ModalEncryptPassword } from '../../mail/protected/ModalEncryptPassword';
import { Sheet } from '../../kit/Sheet';
import { isMobile } from '../device';
import { uiSlice } from '../store/uiSlice';
import { useAppDispatch, useAppSelector } from '../store/store';

function ExpiredAddressSheet() {
  const dispatch = useAppDispatch();
  const notice = useAppSelector((state) => state.ui.notifications.expiredAddress);
  if (!notice.isOpen) return null;
  return (
    <Sheet title="Address expiring" hideTitle onClose={() => dispatch(uiSlice.actions.cleanNotifications())}>
      <h2 className="sheet-title">{notice.address}</h2>
      <button type="button" onClick={() => dispatch(uiSlice.actions.cleanNotifications())}>
        Close
      </button>
    </Sheet>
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
      <ModalEncryptPassword />
      <ModalEncryptFile />
      <ModalCreateAddress />
      <ModalShortAddress />
      {/* The desktop layout shows the expiry notice as a panel of the mailbox page. */}
      {isMobile ? <ExpiredAddressSheet /> : null}
    </>
  );
}
