import { Modal } from '../kit/Modal';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { uiSlice } from '../core/store/uiSlice';

export function AccountRecoveryDialog() {
  const dispatch = useAppDispatch();
  const entry = useAppSelector((state) => state.ui.modals.recovery);
  if (!entry.isOpen) return null;
  const close = () => {
    entry.onCancel?.();
    dispatch(uiSlice.actions.cleanModalRecovery());
  };
  return <Modal title="Account recovery" width={510} onClose={close}>{null}</Modal>;
}
