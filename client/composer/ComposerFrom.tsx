import { useState } from 'react';
import { useController, type UseFormReturn } from 'react-hook-form';
import { useAppSelector } from '../core/store/store';
import { Avatar } from '../kit/Avatar';
import { Popover } from '../kit/Popover';
import type { ComposerValues } from './composerValues';

export interface SenderChoice {
  address: string;
  name: string;
}

export function ComposerMenuUsersItem({ name, address, isSelected }: SenderChoice & { isSelected: boolean }) {
  return (
    <span className="composer-user">
      <span className="composer-user-avatar">
        <Avatar name={name || address} size={36} />
        {isSelected ? <span className="composer-user-check" aria-label="Selected">✓</span> : null}
      </span>
      <span className="composer-option-text">
        <span>{name || address}</span>
        <small>{address}</small>
      </span>
    </span>
  );
}

export function ComposerMenuUsers({ items, selected, onChange }: { items: SenderChoice[]; selected?: string; onChange: (item: SenderChoice) => void }) {
  return (
    <ul className="composer-users" role="listbox" aria-label="Senders">
      {items.map((item) => (
        <li key={item.address} role="option" aria-selected={item.address === selected} onClick={() => onChange(item)}>
          <ComposerMenuUsersItem {...item} isSelected={item.address === selected} />
        </li>
      ))}
    </ul>
  );
}

/** The sender badge; with more than one account address it opens the list of senders. */
export function ComposerFrom({ form, isInline = false }: { form: UseFormReturn<ComposerValues>; isInline?: boolean }) {
  const { field } = useController({ control: form.control, name: 'from' });
  const profile = useAppSelector((state) => state.user.data);
  const addresses = useAppSelector((state) => state.alias.data);
  const [isOpen, setIsOpen] = useState(false);
  const isLoading = form.getValues('isLoading');
  if (isLoading) return <div className="composer-from" />;
  const choices: SenderChoice[] = [
    ...(profile ? [{ address: profile.address, name: profile.name || profile.address }] : []),
    ...addresses.filter((entry) => entry.active && entry.address !== profile?.address).map((entry) => ({ address: entry.address, name: entry.name ?? '' })),
  ];
  const canChoose = addresses.length > 1;
  const shown = field.value?.name || field.value?.address || '';
  return (
    <div className="composer-from">
      <span className="composer-label">From:</span>
      <Popover
        isOpen={isOpen && canChoose}
        onOpenChange={setIsOpen}
        label="Choose sender"
        trigger={(props) => (
          <button type="button" className="composer-from-badge" {...props} disabled={!canChoose}>
            <Avatar name={shown} size={20} />
            <span>{shown}</span>
            {canChoose && !isInline ? <span className="composer-caret" aria-hidden="true">▾</span> : null}
          </button>
        )}
      >
        <ComposerMenuUsers
          items={choices}
          selected={field.value?.address}
          onChange={(item) => {
            field.onChange({ address: item.address, name: item.name });
            setIsOpen(false);
          }}
        />
      </Popover>
    </div>
  );
}
