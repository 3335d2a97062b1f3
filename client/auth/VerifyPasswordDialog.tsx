import { Modal } from '../kit/Modal';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { uiSlice } from '../core/store/uiSlice';

export function VerifyPasswordDialog() {
  const dispatch = useAppDispatch();
  const entry = useAppSelector((state) => state.ui.modals.password);
  if (!entry.isOpen) return null;
  const close = () => {
    entry.onCancel?.();
    dispatch(uiSlice.actions.verifyPassword({ isOpen: false }));
  };
  return <Modal title={String(entry.title || 'Verify your identity')} onClose={close}>{null}</Modal>;
}
