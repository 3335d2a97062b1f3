/** A mailbox's unread count; nothing when all is read. */
export function UnseenBadge({ count }: { count: number }) {
  return count > 0 ? (
    <span className="folder-unseen" aria-label={`${count} unread`}>
      {count}
    </span>
  ) : null;
}
