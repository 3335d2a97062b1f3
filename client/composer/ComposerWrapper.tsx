// The composer windows host, and on phones the composer sheet. The composers (and the editor inside
// them) load on first use.
import { lazy, Suspense, useEffect } from 'react';
import { createPortal } from 'react-dom';
import { isMobile } from '../core/device';
import { composerSlice } from '../core/store/composerSlice';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { setDraftOpener } from '../mail/list/openMessage';
import { openComposer } from './openComposer';

const Composer = lazy(() => import('./Composer'));
const ComposerMobileSheet = lazy(() => import('./ComposerMobile'));

/** On phones the first composer of the list fills a sheet; closing it empties the list and drops a reply's completion callback. */
function ComposerSheet() {
  const dispatch = useAppDispatch();
  const first = useAppSelector((state) => state.composer.composers[0]);
  if (!first) return null;
  return (
    <Suspense fallback={null}>
      <ComposerMobileSheet key={first.id} entry={first} onClose={() => dispatch(composerSlice.actions.clean())} />
    </Suspense>
  );
}

export function ComposerWrapper() {
  const composers = useAppSelector((state) => state.composer.composers);

  useEffect(() => {
    setDraftOpener((draft, dispatch) => void openComposer(() => Promise.resolve(draft), dispatch));
    return () => setDraftOpener(null);
  }, []);

  if (isMobile) return <ComposerSheet />;
  if (composers.length === 0) return null;
  return createPortal(
    <div className="composer-row" data-testid="composer-row">
      <Suspense fallback={null}>
        {composers.map((entry) => (
          <Composer key={entry.id} entry={entry} />
        ))}
      </Suspense>
    </div>,
    document.body,
  );
}

/** What the "Compose" button runs: a new empty composer window. */
export function useNewComposer() {
  const dispatch = useAppDispatch();
  return () => dispatch(composerSlice.actions.createComposer());
}
