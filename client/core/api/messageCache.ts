// Local changes to cached messages and threads, and their refetch by tag.
import type { Message } from '../records';
import type { AppDispatch, RootState } from '../store/store';
import { messageApi } from './messageApi';

type AppThunk = (dispatch: AppDispatch, getState: () => RootState) => void;

/** Overwrites the given fields in the cached message; nothing is sent. */
export function updateMessage(message: Partial<Message> & Pick<Message, 'id' | 'mailbox'>): AppThunk {
  return (dispatch, getState) => {
    for (const args of messageApi.util.selectCachedArgsForQuery(getState(), 'getMessage')) {
      if (args.mailbox !== message.mailbox || String(args.id) !== String(message.id)) continue;
      dispatch(
        messageApi.util.updateQueryData('getMessage', args, (draft) => {
          Object.assign(draft, message);
        }),
      );
    }
  };
}

/** Replaces the message in every cached thread it belongs to. */
export function updateThreads(message: Message): AppThunk {
  return (dispatch, getState) => {
    for (const args of messageApi.util.selectCachedArgsForQuery(getState(), 'getThreads')) {
      if (args.threadId !== message.thread) continue;
      dispatch(
        messageApi.util.updateQueryData('getThreads', args, (draft) => {
          const index = draft.results?.findIndex((entry) => entry.id === message.id) ?? -1;
          if (index !== -1) draft.results[index] = message;
        }),
      );
    }
  };
}

export const refetchMessage = (id: number | string) => messageApi.util.invalidateTags([{ type: 'Message', id: String(id) }]);

export const refetchThreads = () => messageApi.util.invalidateTags(['Threads']);
