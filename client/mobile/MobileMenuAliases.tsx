import { aliasSlice } from '../core/store/aliasSlice';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { uiSlice } from '../core/store/uiSlice';
import { removeDomenFromAddress } from '../core/text';
import { CheckIcon, PlusIcon } from '../mail/icons';
import { MaskIcon } from '../settings/SidebarAliases';

/** The "Aliases" tab: a filter of the message list; every choice closes the menu. */
export function MobileMenuAliases({ onClose }: { onClose: () => void }) {
  const dispatch = useAppDispatch();
  const aliases = useAppSelector((state) => state.alias.data);
  const selected = useAppSelector((state) => state.alias.selected);
  const mainAddress = useAppSelector((state) => state.user.data?.address);
  const others = aliases.filter((alias) => alias.active && alias.address !== mainAddress);
  const choose = (action: () => void) => {
    action();
    onClose();
  };
  return (
    <ul className="mobile-menu-list" aria-label="Aliases">
      <li className="mobile-menu-row">
        <button
          type="button"
          className="sheet-item mobile-menu-item"
          aria-pressed={!selected}
          onClick={() => choose(() => dispatch(aliasSlice.actions.setSelected(null)))}
        >
          <span className="mobile-menu-name">All aliases enabled</span>
          {selected ? null : <CheckIcon size={18} className="mobile-menu-check" />}
        </button>
      </li>
      {others.map((alias, position) => (
        <li key={alias.id} className="mobile-menu-row">
          <button
            type="button"
            className="sheet-item mobile-menu-item"
            aria-pressed={selected?.id === alias.id}
            onClick={() => choose(() => dispatch(aliasSlice.actions.setSelected(alias)))}
          >
            <MaskIcon position={position} />
            <span className="mobile-menu-name">{removeDomenFromAddress(alias.address)}</span>
            {selected?.id === alias.id ? <CheckIcon size={18} className="mobile-menu-check" /> : null}
          </button>
        </li>
      ))}
      <li className="mobile-menu-row">
        <button
          type="button"
          className="sheet-item mobile-menu-item"
          onClick={() => choose(() => dispatch(uiSlice.actions.createAddress({ defaultStep: 'type' })))}
        >
          <PlusIcon size={22} />
          <span className="mobile-menu-name">Create alias</span>
        </button>
      </li>
    </ul>
  );
}
