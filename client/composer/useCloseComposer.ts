import type { UseFormReturn } from 'react-hook-form';
import { useStore } from 'react-redux';
import { composerSlice } from '../core/store/composerSlice';
import { useAppDispatch, type RootState } from '../core/store/store';
import { deleteDraft, refreshSelectedList } from './composerRequests';
import type { ComposerValues } from './composerValues';

/** Close keeps the saved draft; Delete also removes it from the service. */
export function useCloseComposer(form: UseFormReturn<ComposerValues>, id: string, onClose?: () => void) {
  const dispatch = useAppDispatch();
  const store = useStore<RootState>();
  const close = () => {
    onClose?.();
    if (id) dispatch(composerSlice.actions.removeComposer(id));
  };
  const remove = async () => {
    const { mailbox, replaceDraftId } = form.getValues();
    close();
    if (!mailbox || !replaceDraftId) return;
    try {
      await deleteDraft(dispatch, mailbox, replaceDraftId);
      await refreshSelectedList(dispatch, store.getState, false, mailbox);
    } catch (error) {
      console.error('Failed to delete draft: ', error);
    }
  };
  return { close, remove };
}
