import { useMemo } from 'react';
import { useAppSelector } from '../../core/store/store';
import { filterMessage } from './messageHelpers';

/** The rows shown: the list after the alias filter and the message filter. */
export function useShownMessages() {
  const results = useAppSelector((state) => state.message.data.results);
  const filter = useAppSelector((state) => state.message.filter);
  const alias = useAppSelector((state) => state.alias.selected);
  return useMemo(() => filterMessage(results ?? [], filter, alias), [results, filter, alias]);
}
