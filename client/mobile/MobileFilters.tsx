import type { ReactNode } from 'react';
import { messageSlice } from '../core/store/messageSlice';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { Sheet } from '../kit/Sheet';
import { CheckIcon, ClipIcon, FilterIcon, MailIcon, ReadIcon, StarIcon } from '../mail/icons';
import { FILTER_MESSAGES_OPTIONS_MOBILE, type MessageFilter } from '../mail/list/messageHelpers';
import './mobileList.css';

const FILTER_ICONS: Record<MessageFilter, (props: { size?: number }) => ReactNode> = {
  all: FilterIcon,
  starred: StarIcon,
  attachments: ClipIcon,
  read: ReadIcon,
  unread: MailIcon,
};

export function currentMobileFilter(filter: string) {
  return FILTER_MESSAGES_OPTIONS_MOBILE.find((option) => option.label === filter) ?? FILTER_MESSAGES_OPTIONS_MOBILE[0];
}

/** The icon of the list filter in use, beside the mailbox name; none while every message shows. */
export function ActiveFilterIcon() {
  const filter = useAppSelector((state) => state.message.filter);
  const option = currentMobileFilter(filter);
  if (option.label === 'all') return null;
  const Icon = FILTER_ICONS[option.label];
  return (
    <span className="mobile-filter-icon" role="img" aria-label={`Filter: ${option.title}`}>
      <Icon size={18} />
    </span>
  );
}

/** The list filters in a sheet; choosing one applies it and closes the sheet. */
export function MobileFilters({ onClose }: { onClose: () => void }) {
  const dispatch = useAppDispatch();
  const filter = useAppSelector((state) => state.message.filter);
  return (
    <Sheet title="Filter by" onClose={onClose}>
      <ul className="mobile-filter-list">
        {FILTER_MESSAGES_OPTIONS_MOBILE.map((option) => {
          const Icon = FILTER_ICONS[option.label];
          const isCurrent = option.label === filter;
          return (
            <li key={option.label}>
              <button
                type="button"
                role="menuitemradio"
                aria-checked={isCurrent}
                className="sheet-item mobile-filter-item"
                onClick={() => {
                  dispatch(messageSlice.actions.setFilter(option.label));
                  onClose();
                }}
              >
                <Icon size={20} />
                <span className="mobile-filter-name">{option.title}</span>
                {isCurrent ? <CheckIcon size={18} className="mobile-filter-check" /> : null}
              </button>
            </li>
          );
        })}
      </ul>
    </Sheet>
  );
}
