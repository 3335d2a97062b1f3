import { useEffect, useRef } from 'react';
import { useSearchParams } from 'react-router';
import { isMobile } from '../../core/device';
import type { Mailbox } from '../../core/records';
import { messageSlice } from '../../core/store/messageSlice';
import { uiSlice } from '../../core/store/uiSlice';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { MailboxFilters } from './MailboxFilters';
import { MessageList } from './MessageList';
import { Header } from '../../core/layout/Header';
import { ComposeButton } from '../../mobile/ComposeButton';
import { MobileBottomBar } from '../../mobile/MobileBottomBar';
import { ExpiredAddressPanel } from '../../settings/shortAddress/ExpiredAddressPanel';
import './list.css';

export function mailboxTitle(mailbox: Pick<Mailbox, 'name' | 'unseen'> | null | undefined): string {
  if (!mailbox) return 'Velmor Mail';
  return mailbox.unseen > 0 ? `(${mailbox.unseen}) ${mailbox.name} | Velmor Mail` : `${mailbox.name} | Velmor Mail`;
}

/**
 * The return from the short-address checkout, read once on mount: "address" with "period" is a
 * purchase, "object" a cancelled one. Closing the dialog drops the query and closes every dialog.
 */
export function useCheckoutReturn() {
  const dispatch = useAppDispatch();
  const [params, setParams] = useSearchParams();
  const handled = useRef(false);
  useEffect(() => {
    if (handled.current) return;
    handled.current = true;
    const address = params.get('address');
    const period = params.get('period');
    const object = params.get('object');
    const onClose = () => {
      setParams({}, { replace: true });
      dispatch(uiSlice.actions.clean());
    };
    if (address !== null && period !== null) {
      dispatch(uiSlice.actions.shortAddress({ address, period, onClose, onCancel: onClose }));
    } else if (object !== null) {
      dispatch(uiSlice.actions.shortAddress({ cancelObjectString: object, onClose, onCancel: onClose }));
    }
  }, [dispatch, params, setParams]);
}

const DIRECTION_THROTTLE_MS = 1000;

/**
 * Reports the list's scroll direction ("down" while the position rises), at most once a second. The
 * position is sampled again at the end of each second, so the last move is never lost.
 */
export function useScrollDirection() {
  const dispatch = useAppDispatch();
  useEffect(() => {
    let last = window.scrollY;
    let reportedAt = 0;
    let trailing: ReturnType<typeof setTimeout> | undefined;
    const report = () => {
      trailing = undefined;
      reportedAt = Date.now();
      const position = window.scrollY;
      if (position === last) return;
      dispatch(messageSlice.actions.setDitection(position > last ? 'down' : 'up'));
      last = position;
    };
    const onScroll = () => {
      const wait = DIRECTION_THROTTLE_MS - (Date.now() - reportedAt);
      if (wait <= 0) report();
      else trailing ??= setTimeout(report, wait);
    };
    window.addEventListener('scroll', onScroll, { passive: true });
    return () => {
      window.removeEventListener('scroll', onScroll);
      clearTimeout(trailing);
    };
  }, [dispatch]);
}

/** The selected mailbox's toolbar and message list. */
export function MailboxPage() {
  const mailbox = useAppSelector((state) => state.mailbox.selected);
  useCheckoutReturn();
  useScrollDirection();
  return (
    <section className="mailbox-page" aria-label={mailbox?.name ?? 'Mailbox'}>
      <title>{mailboxTitle(mailbox)}</title>
      {/* The mobile layout has no common top bar: the mailbox page carries its own. */}
      {isMobile ? <Header /> : <MailboxFilters />}
      <div className="mailbox-scroll">
        <MessageList />
      </div>
      {/* The mobile layout shows the expiry notice as a sheet. */}
      {isMobile ? (
        <>
          <MobileBottomBar />
          <ComposeButton />
        </>
      ) : (
        <ExpiredAddressPanel />
      )}
    </section>
  );
}
