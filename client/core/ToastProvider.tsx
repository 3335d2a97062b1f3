import { ToastContainer, type CloseButtonProps, type IconProps } from 'react-toastify';

function TickIcon({ size, color }: { size: number; color: string }) {
  return (
    <svg width={size} height={size} viewBox="0 0 24 24" aria-hidden="true">
      <path d="M5 12.5l4.5 4.5L19 7.5" fill="none" stroke={color} strokeWidth="2.4" strokeLinecap="round" strokeLinejoin="round" />
    </svg>
  );
}

function WarningIcon({ size }: { size: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 24 24" aria-hidden="true">
      <path d="M12 3l10 18H2z" fill="#FF4D4F" />
      <path d="M12 10v5M12 17.5v.5" stroke="#fff" strokeWidth="2" strokeLinecap="round" />
    </svg>
  );
}

function ToastIcon({ type, theme, isLoading }: IconProps) {
  if (isLoading) return undefined;
  if (theme === 'dark' || type === 'info') return <TickIcon size={20} color={type === 'info' ? '#0DF189' : 'currentColor'} />;
  if (type === 'success') return <TickIcon size={28} color="#0DF189" />;
  if (type === 'error') return <WarningIcon size={28} />;
  return undefined;
}

function ToastCloseButton({ closeToast, type, theme }: CloseButtonProps) {
  if (theme === 'dark' || type === 'info') {
    return (
      <button type="button" className="toast-view" onClick={closeToast}>
        View
      </button>
    );
  }
  return (
    <button type="button" className="toast-close" aria-label="Close" onClick={closeToast}>
      ×
    </button>
  );
}

/** The single toast container of the client. */
export function ToastProvider() {
  return (
    <ToastContainer
      position="bottom-center"
      autoClose={4000}
      hideProgressBar
      closeOnClick
      draggable={false}
      icon={ToastIcon}
      closeButton={ToastCloseButton}
    />
  );
}
