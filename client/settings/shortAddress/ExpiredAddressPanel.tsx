import { useState } from 'react';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { uiSlice } from '../../core/store/uiSlice';
import { CloseIcon, HourglassIcon, MailIcon } from '../../mail/icons';
import { daysLeftToRenew, dismissAddressNotice, formatDays } from './expireAddress';
import './shortAddress.css';

/** The desktop notice of an expiring or lapsed short address, at the foot of the mailbox page. */
export function ExpiredAddressPanel() {
  const notice = useAppSelector((state) => state.ui.notifications.expiredAddress);
  if (!notice.isOpen || notice.address === null || notice.period === null) return null;
  // Keyed so that a notice for another address starts with the box unticked.
  return <ExpiredAddressNotice key={`${notice.address}:${notice.period}`} />;
}

function ExpiredAddressNotice() {
  const dispatch = useAppDispatch();
  const { address, period, deactivated, isCheckboxVisible, addressId } = useAppSelector(
    (state) => state.ui.notifications.expiredAddress,
  );
  const [isDontShowTicked, setIsDontShowTicked] = useState(false);
  const count = period ?? 0;

  const close = () => {
    if (isDontShowTicked && addressId) dismissAddressNotice(addressId);
    dispatch(uiSlice.actions.cleanNotifications());
  };

  const title = deactivated ? `${address} address is deactivated` : `${address} address subscription expires in ${formatDays(count)}`;
  return (
    <section className={`expired-address-panel${deactivated ? ' expired-address-lapsed' : ''}`} role="status" aria-label={title}>
      {deactivated ? <MailIcon size={32} /> : <HourglassIcon size={32} />}
      <div className="expired-address-body">
        <strong>{title}</strong>
        {deactivated ? (
          <p>
            You have <strong>{formatDays(daysLeftToRenew(count))}</strong> to renew — or the address will be removed from your
            account and ownership lost
          </p>
        ) : (
          <p>Renew now to keep your address active — otherwise, it will be blocked and permanently lost</p>
        )}
        {deactivated && isCheckboxVisible ? (
          <label className="expired-address-dismiss">
            <input type="checkbox" checked={isDontShowTicked} onChange={(event) => setIsDontShowTicked(event.target.checked)} />
            Don’t show me again
          </label>
        ) : null}
      </div>
      {/* Renewal has no action yet. */}
      <button type="button" className="button-primary">
        {deactivated ? 'Get address back' : 'Renew subscription'}
      </button>
      <button type="button" className="expired-address-close" aria-label="Close" onClick={close}>
        <CloseIcon size={18} />
      </button>
    </section>
  );
}
