import { getFirstCharacter } from '../core/text';
import { useGradient } from './gradients';

/** A round badge with the first character of the name on the name's gradient. */
export function Avatar({ name, size = 32 }: { name?: string | null; size?: number }) {
  const background = useGradient(name);
  return (
    <span className="kit-avatar" style={{ width: size, height: size, fontSize: size * 0.45, background }} aria-hidden="true">
      {getFirstCharacter(name).toUpperCase()}
    </span>
  );
}
