import { DEFAULT_EMAIL_DOMAIN } from '../../core/config';
import { isMobile } from '../../core/device';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { uiSlice, type ModalEntry } from '../../core/store/uiSlice';
import { Modal } from '../../kit/Modal';
import { Spinner } from '../../kit/Spinner';
import { CheckIcon, InboxIcon, MailIcon } from '../../mail/icons';
import { returnedPeriodText } from './checkout';
import { useShortAddressPayment } from './useShortAddressPayment';
import './shortAddress.css';

const text = (value: unknown) => (typeof value === 'string' ? value : '');

/** The result of a short-address checkout: success, or failure with a retry; a sheet on phones. */
export function ModalShortAddress() {
  const dispatch = useAppDispatch();
  const entry = useAppSelector((state) => state.ui.modals.shortAddress);
  if (!entry.isOpen) return null;
  const close = () => {
    if (typeof entry.onClose === 'function') entry.onClose();
    else dispatch(uiSlice.actions.clean());
  };
  return isSuccess(entry) ? (
    <ShortAddressSuccess address={text(entry.address)} period={returnedPeriodText(text(entry.period))} onClose={close} />
  ) : (
    <ShortAddressFailure cancelObjectString={text(entry.cancelObjectString)} onClose={close} />
  );
}

function isSuccess(entry: ModalEntry): boolean {
  return typeof entry.address === 'string' && entry.period !== undefined;
}

function ShortAddressSuccess({ address, period, onClose }: { address: string; period: string; onClose: () => void }) {
  return (
    <Modal title="Short address is yours!" width={556} onClose={onClose} className="short-address-result">
      <CheckIcon size={56} className="short-address-picture" />
      <p className="short-address-text">
        Congratulations! The short alias <strong>{address}</strong>
        {isMobile ? ' ' : <br />} is successfully claimed for {period}.
      </p>
      <div className="dialog-actions short-address-actions">
        <button type="button" onClick={onClose}>
          <InboxIcon size={18} />
          Let’s go to the Inbox
        </button>
        {isMobile ? (
          <button type="button" className="button-ghost" onClick={onClose}>
            Close
          </button>
        ) : null}
      </div>
    </Modal>
  );
}

function ShortAddressFailure({ cancelObjectString, onClose }: { cancelObjectString: string; onClose: () => void }) {
  const { isLoading, handleRetry, username } = useShortAddressPayment(cancelObjectString, onClose);
  return (
    <Modal title="Payment didn’t go through" width={608} onClose={onClose} className="short-address-result">
      <MailIcon size={56} className="short-address-picture" />
      <p className="short-address-text">
        We couldn’t complete the purchase
        {isMobile ? ' ' : <br />}
        of {username ? <strong>{username + DEFAULT_EMAIL_DOMAIN}</strong> : null}.{isMobile ? ' ' : <br />}
        Please check your payment method or try again.
      </p>
      <div className="dialog-actions short-address-actions">
        <button type="button" disabled={isLoading} onClick={() => void handleRetry()}>
          {isLoading ? <Spinner size={16} /> : null}
          Try again
        </button>
        <button type="button" className="button-ghost" onClick={onClose}>
          Cancel without claiming address
        </button>
      </div>
    </Modal>
  );
}
