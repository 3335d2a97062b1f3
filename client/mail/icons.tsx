// Line icons of the mail screens, drawn at 24 units and scaled by `size`.
import type { ReactNode } from 'react';
import { DEFAULT_MAILBOXES_PATH } from '../core/constants';

interface IconProps {
  size?: number;
  color?: string;
  className?: string;
}

function icon(paths: ReactNode, fill = false) {
  return function Icon({ size = 20, color = 'currentColor', className }: IconProps) {
    return (
      <svg
        className={className}
        width={size}
        height={size}
        viewBox="0 0 24 24"
        fill={fill ? color : 'none'}
        stroke={fill ? 'none' : color}
        strokeWidth="1.8"
        strokeLinecap="round"
        strokeLinejoin="round"
        aria-hidden="true"
      >
        {paths}
      </svg>
    );
  };
}

export const InboxIcon = icon(<path d="M3 13h5l1.5 3h5L16 13h5M5 5h14l2 8v6H3v-6z" />);
export const SentIcon = icon(<path d="M21 3L10 14M21 3l-7 18-4-7-7-4z" />);
export const DraftIcon = icon(<path d="M4 20h4L19 9l-4-4L4 16zM13 7l4 4" />);
export const JunkIcon = icon(<path d="M12 3l9 16H3zM12 10v4M12 17v.5" />);
export const TrashIcon = icon(<path d="M4 7h16M9 7V4h6v3M6 7l1 13h10l1-13M10 11v6M14 11v6" />);
export const FolderIcon = icon(<path d="M3 6h6l2 2h10v11H3z" />);
export const RefreshIcon = icon(<path d="M20 11a8 8 0 10-2.3 5.7M20 4v7h-7" />);
export const DotsIcon = icon(
  <>
    <circle cx="5" cy="12" r="1.6" />
    <circle cx="12" cy="12" r="1.6" />
    <circle cx="19" cy="12" r="1.6" />
  </>,
  true,
);
export const ArrowDownIcon = icon(<path d="M6 9l6 6 6-6" />);
export const StarIcon = icon(<path d="M12 3l2.8 5.7 6.2.9-4.5 4.4 1 6.2L12 17.3 6.5 20.2l1-6.2L3 9.6l6.2-.9z" />);
export const MailIcon = icon(<path d="M3 5h18v14H3zM3 6l9 7 9-7" />);
export const ReadIcon = icon(<path d="M3 10l9-6 9 6v10H3zM3 10l9 6 9-6" />);
export const ClipIcon = icon(<path d="M20 11l-8.5 8.5a5 5 0 01-7-7L13 4a3.5 3.5 0 015 5l-8.5 8.5a2 2 0 01-3-3L14 7" />);
export const ClockIcon = icon(<path d="M12 3a9 9 0 110 18 9 9 0 010-18zM12 7v5l3 2" />);
export const HourglassIcon = icon(<path d="M6 3h12M6 21h12M7 3c0 5 10 5 10 9s-10 4-10 9M17 3c0 5-10 5-10 9s10 4 10 9" />);
export const CheckIcon = icon(<path d="M5 12.5l4.5 4.5L19 7.5" />);
export const FilterIcon = icon(<path d="M4 5h16l-6 8v5l-4 2v-7z" />);
export const MoveIcon = icon(<path d="M3 6h6l2 2h10v11H3zM10 13h6M14 11l2 2-2 2" />);
export const SearchIcon = icon(<path d="M11 4a7 7 0 110 14 7 7 0 010-14zM20 20l-4-4" />);
export const CloseIcon = icon(<path d="M6 6l12 12M18 6L6 18" />);
export const PlusIcon = icon(<path d="M12 5v14M5 12h14" />);

export const FOLDER_ICONS: Record<string, (props: IconProps) => ReactNode> = {
  [DEFAULT_MAILBOXES_PATH.INBOX]: InboxIcon,
  [DEFAULT_MAILBOXES_PATH.SENT]: SentIcon,
  [DEFAULT_MAILBOXES_PATH.DRAFTS]: DraftIcon,
  [DEFAULT_MAILBOXES_PATH.JUNK]: JunkIcon,
  [DEFAULT_MAILBOXES_PATH.TRASH]: TrashIcon,
};

export function MailboxIcon({ path, ...props }: IconProps & { path: string }) {
  const Icon = FOLDER_ICONS[path] ?? FolderIcon;
  return <Icon {...props} />;
}

export const LockIcon = icon(<path d="M6 11h12v10H6zM8.5 11V7.5a3.5 3.5 0 017 0V11M12 15v2" />);
export const ShieldIcon = icon(<path d="M12 3l8 3v6c0 4.5-3.4 8-8 9-4.6-1-8-4.5-8-9V6zM8.5 12l2.5 2.5 4.5-5" />);
export const KeyIcon = icon(<path d="M8 8a4 4 0 110 8 4 4 0 010-8zM12 12h9M18 12v3M15 12v2" />);
export const FileLockIcon = icon(<path d="M14 3H6v18h12V7zM14 3v4h4M9.5 13.5h5V18h-5zM10.5 13.5V12a1.5 1.5 0 013 0v1.5" />);
export const InfoIcon = icon(<path d="M12 3a9 9 0 110 18 9 9 0 010-18zM12 11v5M12 7.8v.4" />);
export const ImageIcon = icon(<path d="M4 5h16v14H4zM4 16l5-5 4 4 2-2 5 5M15.5 8.5v.5" />);
export const ExpandIcon = icon(<path d="M14 4h6v6M20 4l-7 7M10 20H4v-6M4 20l7-7" />);
export const ShrinkIcon = icon(<path d="M20 4l-6 6M14 5v5h5M4 20l6-6M10 19v-5H5" />);
export const MinusIcon = icon(<path d="M5 12h14" />);
