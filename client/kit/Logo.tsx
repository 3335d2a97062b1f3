export function Logo({ size = 32, secure = false }: { size?: number; secure?: boolean }) {
  return (
    <svg className={secure ? 'kit-logo kit-logo-secure' : 'kit-logo'} width={size} height={size} viewBox="0 0 32 32" aria-hidden="true">
      <rect width="32" height="32" rx="8" fill={secure ? '#0DF189' : '#2a3fd1'} />
      <path d="M7 10l9 7 9-7M7 10v12h18V10" fill="none" stroke="#fff" strokeWidth="2.2" strokeLinejoin="round" />
    </svg>
  );
}
