import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { uiSlice } from '../../core/store/uiSlice';
import { Modal } from '../../kit/Modal';
import '../html/lightbox.css';

/** Tells that a password-protected message can no longer be opened. */
export function ExpiredMessageDialog() {
  const dispatch = useAppDispatch();
  const entry = useAppSelector((state) => state.ui.modals.expiredMessage);
  if (!entry.isOpen) return null;
  const close = () => {
    entry.onCancel?.();
    dispatch(uiSlice.actions.expiredMessage({ isOpen: false }));
  };
  return (
    <Modal title="Message is expired" hideTitle width={430} onClose={close}>
      <div className="expired-message">
        <div className="expired-message-icon" aria-hidden="true">
          ⌛️
        </div>
        <h2 className="dialog-title">Message is expired</h2>
        <p className="dialog-description">
          The sender set expiration date for this message. This date has already passed. You can only contact the sender to
          get the message again.
        </p>
        <button type="button" onClick={close}>
          Got it!
        </button>
      </div>
    </Modal>
  );
}
