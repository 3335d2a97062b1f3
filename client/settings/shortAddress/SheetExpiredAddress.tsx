import { useState } from 'react';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { uiSlice } from '../../core/store/uiSlice';
import { Sheet } from '../../kit/Sheet';
import { HourglassIcon, MailIcon } from '../../mail/icons';
import { daysLeftToRenew, dismissAddressNotice, formatDays } from './expireAddress';
import './shortAddress.css';

/** The notice of an expiring or lapsed short address on phones. */
export function SheetExpiredAddress() {
  const notice = useAppSelector((state) => state.ui.notifications.expiredAddress);
  if (!notice.isOpen || notice.address === null || notice.period === null) return null;
  // Keyed so that a notice for another address starts with the box unticked.
  return <ExpiredAddressSheetBody key={`${notice.address}:${notice.period}`} />;
}

function ExpiredAddressSheetBody() {
  const dispatch = useAppDispatch();
  const { address, period, deactivated, isCheckboxVisible, addressId } = useAppSelector(
    (state) => state.ui.notifications.expiredAddress,
  );
  const [isNeverTicked, setIsNeverTicked] = useState(false);
  const count = period ?? 0;
  const title = deactivated ? 'Short address is deactivated' : `Short address expires in ${formatDays(count)}`;

  const close = () => {
    if (isNeverTicked && addressId) dismissAddressNotice(addressId);
    dispatch(uiSlice.actions.cleanNotifications());
  };

  return (
    <Sheet title={title} hideTitle onClose={close} className="expired-address-sheet">
      {deactivated ? <MailIcon size={56} className="short-address-picture" /> : <HourglassIcon size={56} className="short-address-picture" />}
      <h2 className="sheet-title">{title}</h2>
      {deactivated ? (
        <p className="short-address-text">
          <strong>{address}</strong> is deactivated. You have <strong>{formatDays(daysLeftToRenew(count))}</strong> to renew — or
          the address will be removed from your account and ownership lost
        </p>
      ) : (
        <p className="short-address-text">
          <strong>{address}</strong> address subscription expires soon. Renew now to keep your address active — otherwise, it
          will be blocked and permanently lost.
        </p>
      )}
      <div className="dialog-actions short-address-actions">
        {/* Renewal has no action yet. */}
        <button type="button">{deactivated ? 'Get address back' : 'Renew subscription'}</button>
        <button type="button" className="button-ghost" onClick={close}>
          Close
        </button>
      </div>
      {deactivated && isCheckboxVisible ? (
        <label className="expired-address-dismiss">
          <input type="checkbox" checked={isNeverTicked} onChange={(event) => setIsNeverTicked(event.target.checked)} />
          Never show me this suggestion again
        </label>
      ) : null}
    </Sheet>
  );
}
