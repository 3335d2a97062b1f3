import { getFirstCharacter } from '../core/text';
import { useGradient } from './gradients';
import { Spinner } from './Spinner';

export interface AvatarProps {
  name?: string | null;
  size?: number;
  fontSize?: number;
  fontWeight?: number;
  /** A check mark in place of the letter. */
  isSelected?: boolean;
  /** An inbox picture in place of the letter. */
  isInbox?: boolean;
  isLoading?: boolean;
  /** The shield badge of an end-to-end message. */
  isEncrypted?: boolean;
}

function Check({ size }: { size: number }) {
  return (
    <svg width={size / 2} height={size / 2} viewBox="0 0 24 24" aria-hidden="true">
      <path d="M5 12.5l4.5 4.5L19 7.5" fill="none" stroke="#fff" strokeWidth="2.6" strokeLinecap="round" strokeLinejoin="round" />
    </svg>
  );
}

function InboxPicture({ size }: { size: number }) {
  return (
    <svg width={size / 2} height={size / 2} viewBox="0 0 24 24" aria-hidden="true">
      <path d="M3 13h5l1.5 3h5L16 13h5M5 5h14l2 8v6H3v-6z" fill="none" stroke="#fff" strokeWidth="2" strokeLinejoin="round" />
    </svg>
  );
}

function Shield({ size }: { size: number }) {
  return (
    <svg className="kit-avatar-shield" width={size} height={size} viewBox="0 0 24 24" aria-label="End-to-end encrypted">
      <path d="M12 2l8 3v6c0 5-3.4 9.4-8 11-4.6-1.6-8-6-8-11V5z" fill="#0DF189" stroke="#fff" strokeWidth="1.5" />
    </svg>
  );
}

/** A round badge with the first character of the name on the name's gradient. */
export function Avatar({
  name,
  size = 40,
  fontSize = 16,
  fontWeight = 500,
  isSelected = false,
  isInbox = false,
  isLoading = false,
  isEncrypted = false,
}: AvatarProps) {
  const trimmed = name?.trim() ?? '';
  const background = useGradient(trimmed);
  return (
    <span
      className="kit-avatar"
      style={{ width: size, height: size, fontSize, fontWeight, background, position: 'relative', flex: 'none' }}
      aria-hidden={isEncrypted ? undefined : true}
    >
      {isSelected ? (
        <Check size={size} />
      ) : isInbox ? (
        <InboxPicture size={size} />
      ) : isLoading ? (
        <Spinner size={Math.round(size / 2.5)} color="#ffffff" />
      ) : (
        getFirstCharacter(trimmed).toUpperCase()
      )}
      {isEncrypted ? <Shield size={size / 1.8} /> : null}
    </span>
  );
}
