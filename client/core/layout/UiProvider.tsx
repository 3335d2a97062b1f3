import { AccountRecoveryDialog } from '../../auth/AccountRecoveryDialog';
import { VerifyPasswordDialog } from '../../auth/VerifyPasswordDialog';
import { ModalAction } from '../../mail/folders/ActionForm';
import { ModalCreateAddress } from '../../settings/ModalCreateAddress';
import { ModalShortAddress } from '../../settings/shortAddress/ModalShortAddress';
import { SheetExpiredAddress } from '../../settings/shortAddress/SheetExpiredAddress';
import { ExpiredMessageDialog } from '../../mail/protected/ExpiredMessageDialog';
import { UnlockMessageDialog } from '../../mail/protected/UnlockMessageDialog';
import { ModalEncryptFile } from '../../mail/protected/ModalEncryptFile';
import { ModalEncryptPassword } from '../../mail/protected/ModalEncryptPassword';
import { isMobile } from '../device';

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
      {isMobile ? <SheetExpiredAddress /> : null}
    </>
  );
}
