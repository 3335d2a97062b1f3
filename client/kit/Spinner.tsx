export function Spinner({ size = 20, color = 'currentColor' }: { size?: number; color?: string }) {
  return (
    <span
      className="kit-spinner"
      role="progressbar"
      aria-label="Loading"
      style={{ width: size, height: size, borderColor: color, borderRightColor: 'transparent' }}
    />
  );
}
