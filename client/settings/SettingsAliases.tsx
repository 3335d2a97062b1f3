import { yupResolver } from '@hookform/resolvers/yup';
import { useState } from 'react';
import { useForm } from 'react-hook-form';
import { toast } from 'react-toastify';
import { FieldError } from '../auth/formParts';
import { aliasApi } from '../core/api/aliasApi';
import { answerError, answerMessage } from '../core/api/answer';
import { DEFAULT_EMAIL_DOMAIN } from '../core/config';
import { isMobile } from '../core/device';
import type { Address } from '../core/records';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { uiSlice } from '../core/store/uiSlice';
import { useRefreshAliases } from './useRefreshAliases';
import { removeDomenFromAddress } from '../core/text';
import { Avatar } from '../kit/Avatar';
import { Spinner } from '../kit/Spinner';
import { Switch } from '../kit/Switch';
import { Tooltip } from '../kit/Tooltip';
import { SettingsTitle } from './SettingsTitle';
import { orderAliases, SettingsAliasManageSchema, type AliasManageValues } from './aliasForms';

/** The aliases section: the list, or one alias's edit view. */
export function SettingsAliases({ onCloseSettings }: { onCloseSettings: () => void }) {
  const addresses = useAppSelector((state) => state.alias.data);
  const [editing, setEditing] = useState<string | null>(null);
  const alias = editing ? addresses.find((address) => address.id === editing) : undefined;
  if (alias) return <SettingsAliasEdit alias={alias} onBack={() => setEditing(null)} />;
  return <AliasList onEdit={setEditing} onCloseSettings={onCloseSettings} />;
}

function AliasList({ onEdit, onCloseSettings }: { onEdit: (id: string) => void; onCloseSettings: () => void }) {
  const dispatch = useAppDispatch();
  const profile = useAppSelector((state) => state.user.data);
  const addresses = useAppSelector((state) => state.alias.data);
  const others = orderAliases(addresses);
  const hasOthers = others.length > 0;

  const create = () => {
    onCloseSettings();
    dispatch(uiSlice.actions.createAddress({ defaultStep: 'alias' }));
  };

  return (
    <div className="settings-section">
      <SettingsTitle>Aliases</SettingsTitle>
      <div className="settings-block">
        <h3>Default identity</h3>
        <div className="alias-identity">
          <Avatar name={profile?.name || profile?.address} />
          <div className="alias-text">
            <span className="alias-name">{profile?.name || profile?.address}</span>
            <span className="settings-hint">{profile?.address}</span>
          </div>
        </div>
      </div>
      <div className="settings-row">
        <div className="settings-row-text">
          <h3>{aliasListHeading(hasOthers)}</h3>
          <AliasListHint hasOthers={hasOthers} />
        </div>
        {hasOthers && isMobile ? null : (
          <button type="button" onClick={create}>
            {isMobile ? 'Create' : 'Create alias'}
          </button>
        )}
      </div>
      {hasOthers ? (
        <ul className="alias-list" aria-label="Aliases">
          {others.map((alias) => (
            <li key={alias.id}>
              {alias.note ? (
                <Tooltip content={alias.note} placement="bottom">
                  <AliasRow alias={alias} onEdit={onEdit} />
                </Tooltip>
              ) : (
                <AliasRow alias={alias} onEdit={onEdit} />
              )}
            </li>
          ))}
        </ul>
      ) : null}
      {hasOthers && isMobile ? (
        <button type="button" className="alias-create-below" onClick={create}>
          Create new address
        </button>
      ) : null}
    </div>
  );
}

function aliasListHeading(hasOthers: boolean): string {
  if (!hasOthers) return 'Create & manage aliases';
  return isMobile ? 'Manage aliases' : 'Other aliases';
}

function AliasListHint({ hasOthers }: { hasOthers: boolean }) {
  if (hasOthers) return isMobile ? null : <p className="settings-hint">Create &amp; manage your aliases</p>;
  return (
    <p className="settings-hint">
      You don’t have any alias yet.
      {isMobile ? <br /> : ' '}
      Create first one.
    </p>
  );
}

function AliasRow({ alias, onEdit }: { alias: Address; onEdit: (id: string) => void }) {
  return (
    <button type="button" className={alias.active ? 'alias-row' : 'alias-row alias-row-inactive'} onClick={() => onEdit(alias.id)}>
      <Avatar name={alias.name || alias.address} />
      <span className="alias-text">
        <span className="alias-name">{alias.name || alias.address}</span>
        <span className="settings-hint">{alias.address}</span>
      </span>
    </button>
  );
}

export function SettingsAliasEdit({ alias, onBack }: { alias: Address; onBack: () => void }) {
  return (
    <div className="settings-section">
      <h2 className="settings-title">
        <button type="button" className="link-button" aria-label="Back to aliases" onClick={onBack}>
          ←
        </button>
        Manage alias
      </h2>
      <div className="alias-identity">
        <Avatar name={alias.name || alias.address} />
        <div className="alias-text">
          <span className="alias-name">{alias.name || alias.address}</span>
          <span className="settings-hint">{alias.address}</span>
        </div>
      </div>
      <SettingsAliasForm alias={alias} onDone={onBack} />
    </div>
  );
}

function errorOf(error: unknown): { code?: string } {
  const data = typeof error === 'object' && error !== null && 'data' in error ? (error as { data: unknown }).data : null;
  return typeof data === 'object' && data !== null ? (data as { code?: string }) : {};
}

export function SettingsAliasForm({ alias, onDone }: { alias: Address; onDone: () => void }) {
  const refreshAliases = useRefreshAliases();
  const [updateAlias] = aliasApi.useUpdateAliasMutation();
  const { register, handleSubmit, setError, watch, setValue, formState } = useForm<AliasManageValues>({
    resolver: yupResolver(SettingsAliasManageSchema) as never,
    mode: 'all',
    defaultValues: {
      name: alias.name ?? '',
      address: removeDomenFromAddress(alias.address),
      note: alias.note ?? '',
      active: alias.active,
    },
  });
  const active = watch('active');

  const submit = async ({ name, note, active: isActive }: AliasManageValues) => {
    const answer = await updateAlias({ id: alias.id, name, note: note || null, active: isActive });
    if ('error' in answer && answer.error) {
      const message =
        errorOf(answer.error).code === 'AlreadyExists'
          ? 'Sorry, this username (alias) is already taken. Choose a different one'
          : (answerMessage(answer.error) ?? answerError(answer.error) ?? 'Failed to update the alias');
      setError('address', { message });
      return;
    }
    await refreshAliases();
    toast.success('Alias has been updated');
    onDone();
  };

  return (
    <form className="alias-form" noValidate onSubmit={handleSubmit(submit)}>
      <div className="settings-row">
        <div className="settings-row-text">
          <h3>Status</h3>
          <p className="settings-hint">
            {active ? 'Active' : 'Inactive'}
            <br />
            {active ? `(emails are sent to the${isMobile ? '' : ' main'} inbox)` : '(emails aren\u2019t delivered)'}
          </p>
        </div>
        <Switch checked={active} label="Status" onChange={(value) => setValue('active', value, { shouldDirty: true })} />
      </div>
      <div className="field">
        <label className="dialog-label" htmlFor="alias-name">
          Username (publicly visible)
        </label>
        <input id="alias-name" className="settings-input-wide" aria-invalid={Boolean(formState.errors.name)} {...register('name')} />
        <FieldError message={formState.errors.name?.message} />
      </div>
      <div className="field">
        <label className="dialog-label" htmlFor="alias-address">
          Alias email address
        </label>
        <div className="alias-address-field">
          <input id="alias-address" className="settings-input-wide" readOnly {...register('address')} />
          <span>{DEFAULT_EMAIL_DOMAIN}</span>
        </div>
        <FieldError message={formState.errors.address?.message} />
      </div>
      <div className="field">
        <label className="dialog-label" htmlFor="alias-note">
          Description <span className="settings-hint">OPTIONAL</span>
        </label>
        <textarea id="alias-note" rows={3} className="settings-input-wide" placeholder="Write down here any note about alias" {...register('note')} />
      </div>
      <div className="dialog-actions">
        <button type="button" className="button-ghost" onClick={onDone}>
          Cancel
        </button>
        <button type="submit" disabled={formState.isSubmitting}>
          {formState.isSubmitting ? <Spinner size={16} /> : null}
          Done
        </button>
      </div>
    </form>
  );
}
