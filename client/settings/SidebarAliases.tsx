import { useEffect, useState } from 'react';
import { userApi } from '../core/api/userApi';
import type { Address } from '../core/records';
import { aliasSlice } from '../core/store/aliasSlice';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { uiSlice } from '../core/store/uiSlice';
import { userSlice } from '../core/store/userSlice';
import { removeDomenFromAddress } from '../core/text';
import { Popover } from '../kit/Popover';
import { Tooltip } from '../kit/Tooltip';
import { readLegacyHiddenAliases, removeLegacyHiddenAliases } from './hiddenAliases';
import './sidebarAliases.css';

/** Ten masks; lists that do not cycle them fall back to the first past the tenth. */
export const MASK_COLOURS = ['#2a3fd1', '#e5484d', '#12a594', '#f76b15', '#8e44ef', '#30a46c', '#3e63dd', '#d6409f', '#ad7f58', '#0d74ce'];

/** One of ten masks, in turn by position; the highlighted row gets the gradient variant. */
export function MaskIcon({ position, gradient = false }: { position: number; gradient?: boolean }) {
  const colour = MASK_COLOURS[position % MASK_COLOURS.length];
  const id = `mask-gradient-${position}`;
  return (
    <svg width="20" height="20" viewBox="0 0 24 24" aria-hidden="true">
      {gradient ? (
        <defs>
          <linearGradient id={id} x1="0" y1="0" x2="1" y2="1">
            <stop offset="0" stopColor={colour} />
            <stop offset="1" stopColor="#0DF189" />
          </linearGradient>
        </defs>
      ) : null}
      <path
        d="M3 8c3-2 6-2 9 0 3-2 6-2 9 0 0 5-2 9-5 9-2 0-3-2-4-2s-2 2-4 2c-3 0-5-4-5-9zm5 2.5a1.5 1.2 0 100 .1zm8 0a1.5 1.2 0 100 .1z"
        fill={gradient ? `url(#${id})` : colour}
      />
    </svg>
  );
}

/** Saves the hidden list: the profile in the state first, then the service; a failure is only logged. */
function useSaveHiddenAliases() {
  const dispatch = useAppDispatch();
  const profile = useAppSelector((state) => state.user.data);
  return async (hiddenAliases: string[]) => {
    if (!profile) return;
    dispatch(userSlice.actions.setData({ ...profile, hiddenAliases }));
    const request = dispatch(userApi.endpoints.updateProfile.initiate({ hiddenAliases }, { forceRefetch: true }));
    const result = await request;
    request.unsubscribe();
    if (result.error) console.error('Failed to save the hidden aliases: ', result.error);
  };
}

function MailboxAliasesItem({
  alias,
  position,
  isSelected,
  onClick,
}: {
  alias: Address;
  position: number;
  isSelected: boolean;
  onClick: () => void;
}) {
  const [isCopied, setIsCopied] = useState(false);
  const copy = async () => {
    await navigator.clipboard.writeText(alias.address);
    setIsCopied(true);
  };
  return (
    <li
      className={isSelected ? 'sidebar-alias sidebar-alias-selected' : 'sidebar-alias'}
      onMouseLeave={() => setIsCopied(false)}
    >
      <button type="button" className="sidebar-alias-main" aria-pressed={isSelected} onClick={onClick}>
        <MaskIcon position={position} gradient={isSelected} />
        <span className="sidebar-alias-name">{removeDomenFromAddress(alias.address)}</span>
      </button>
      {isCopied ? (
        <Tooltip content="Email address is copied to clipboard" placement="top">
          <span className="sidebar-alias-copy" aria-label="Copied">
            ✓
          </span>
        </Tooltip>
      ) : (
        <button type="button" className="sidebar-alias-copy" aria-label={`Copy ${alias.address}`} onClick={() => void copy()}>
          ⧉
        </button>
      )}
    </li>
  );
}

function SidebarHideAliases({ candidates, hidden }: { candidates: Address[]; hidden: string[] }) {
  const [isOpen, setIsOpen] = useState(false);
  const save = useSaveHiddenAliases();
  const toggle = (id: string, isShown: boolean) =>
    void save(isShown ? hidden.filter((hiddenId) => hiddenId !== id) : [...hidden, id]);
  return (
    <Popover
      isOpen={isOpen}
      onOpenChange={setIsOpen}
      label="Show aliases"
      trigger={(props) => (
        <Tooltip content="Manage aliases">
          <button type="button" className="sidebar-aliases-button" aria-label="Manage aliases" {...props}>
            ⋯
          </button>
        </Tooltip>
      )}
    >
      <div className="sidebar-hide-aliases">
        <h3>Show aliases</h3>
        {candidates.map((alias) => (
          <label key={alias.id}>
            <input type="checkbox" checked={!hidden.includes(alias.id)} onChange={(event) => toggle(alias.id, event.target.checked)} />
            {removeDomenFromAddress(alias.address)}
          </label>
        ))}
      </div>
    </Popover>
  );
}

/** Moves an older hidden list from local storage into the profile, once. */
function useHiddenAliasesMigration() {
  const profile = useAppSelector((state) => state.user.data);
  const save = useSaveHiddenAliases();
  useEffect(() => {
    if (!profile) return;
    const legacy = readLegacyHiddenAliases();
    if (legacy.length === 0) return;
    removeLegacyHiddenAliases();
    void save(legacy);
  }, [Boolean(profile)]);
}

/** The desktop sidebar's aliases: a filter of the message list, hidden ones left out. */
export function SidebarAliases() {
  const dispatch = useAppDispatch();
  const aliases = useAppSelector((state) => state.alias.data);
  const selected = useAppSelector((state) => state.alias.selected);
  const profile = useAppSelector((state) => state.user.data);
  const [isTipOpen, setIsTipOpen] = useState(true);
  useHiddenAliasesMigration();

  const hidden = profile?.hiddenAliases ?? [];
  const candidates = aliases.filter((alias) => alias.active && alias.address !== profile?.address);
  const shown = candidates.filter((alias) => !hidden.includes(alias.id));
  const select = (alias: Address) => dispatch(aliasSlice.actions.setSelected(selected?.id === alias.id ? null : alias));
  const selectedPosition = selected ? Math.max(0, shown.findIndex((alias) => alias.id === selected.id)) : 0;

  return (
    <section className="sidebar-aliases" aria-label="Aliases">
      <div className="sidebar-aliases-head">
        <span>Aliases</span>
        {candidates.length > 0 ? <SidebarHideAliases candidates={candidates} hidden={hidden} /> : null}
        <Tooltip content="Create new alias">
          <button
            type="button"
            className="sidebar-aliases-button"
            aria-label="Create new alias"
            onClick={() => dispatch(uiSlice.actions.createAddress({ defaultStep: 'type' }))}
          >
            +
          </button>
        </Tooltip>
      </div>
      <ul>
        {selected ? (
          <>
            <MailboxAliasesItem alias={selected} position={selectedPosition} isSelected onClick={() => select(selected)} />
            {isTipOpen ? (
              <li className="sidebar-alias-tip" role="status">
                <strong>Alias is active</strong>
                <button type="button" aria-label="Close" onClick={() => setIsTipOpen(false)}>
                  ×
                </button>
                <p>While alias is active, your mailbox is being filtered by it. To return to default click on the active alias.</p>
              </li>
            ) : null}
          </>
        ) : null}
        {shown.map((alias, position) =>
          alias.id === selected?.id ? null : (
            <MailboxAliasesItem key={alias.id} alias={alias} position={position} isSelected={false} onClick={() => select(alias)} />
          ),
        )}
      </ul>
    </section>
  );
}
