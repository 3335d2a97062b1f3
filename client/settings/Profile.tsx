import { Avatar } from '../kit/Avatar';
import { useAppSelector } from '../core/store/store';

/** The profile menu of the desktop top bar. */
export function Profile() {
  const profile = useAppSelector((state) => state.user.data);
  const label = profile?.name || profile?.username || '';
  return (
    <div className="header-profile" title={profile?.address ?? undefined}>
      <Avatar name={label} />
      <span className="header-profile-name">{label}</span>
    </div>
  );
}
