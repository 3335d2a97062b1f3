import type { Message } from '../../core/records';

export type ThreadOrder = 'default' | 'reversed';

export interface ThreadGroups {
  above: Message[];
  below: Message[];
}

/**
 * Splits the thread's other messages around the shown one by instant: oldest to newest reads top
 * to bottom in the default order, newest first in the reversed order. Equal instants are dropped.
 */
export function sortThreads(others: readonly Message[], shown: Pick<Message, 'date'>, order: ThreadOrder): ThreadGroups {
  const at = Date.parse(shown.date);
  const sorted = [...others].sort((a, b) => Date.parse(a.idate) - Date.parse(b.idate));
  if (order === 'reversed') sorted.reverse();
  const earlier = sorted.filter((message) => Date.parse(message.idate) < at);
  const later = sorted.filter((message) => Date.parse(message.idate) > at);
  return order === 'default' ? { above: earlier, below: later } : { above: later, below: earlier };
}

/** Groups this long start folded: first, "Show n more", last. */
export const FOLDED_GROUP_SIZE = 8;
