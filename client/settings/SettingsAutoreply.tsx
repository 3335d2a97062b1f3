import { useState } from 'react';
import { settingApi } from '../core/api/settingApi';
import type { Autoreply } from '../core/records';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { settingsSlice } from '../core/store/settingsSlice';
import { Switch } from '../kit/Switch';
import { sanitizedHtml } from '../mail/html/messageHtml';
import { AutoreplyForm } from './AutoreplyForm';
import { SettingsTitle } from './SettingsTitle';

/** The automatic-reply section: the overview, or the form while it is open. */
export function SettingsAutoreply() {
  const [isFormOpen, setIsFormOpen] = useState(false);
  const record = useAppSelector((state) => state.setting.autoreply);
  if (isFormOpen && record) return <SetAutoreply data={record} onBack={() => setIsFormOpen(false)} />;
  return <AutoreplyOverview onSetUp={() => setIsFormOpen(true)} />;
}

function AutoreplyOverview({ onSetUp }: { onSetUp: () => void }) {
  const dispatch = useAppDispatch();
  const record = useAppSelector((state) => state.setting.autoreply);
  const [updateAutoreply] = settingApi.useUpdateAutoreplyMutation();
  const hasMessage = Boolean(record?.html);

  const toggle = async (enabled: boolean) => {
    if (!record) return;
    const changed = { ...record, enabled };
    dispatch(settingsSlice.actions.setAutoreply(changed));
    await updateAutoreply(changed);
    const refetch = dispatch(settingApi.endpoints.getAutoreply.initiate(undefined, { forceRefetch: true }));
    await refetch;
    refetch.unsubscribe();
  };

  const state = !hasMessage
    ? 'You don’t have an autoreply set up yet. Set it up now.'
    : record?.enabled
      ? 'You have an active autoreply'
      : 'You have an inactive autoreply';

  return (
    <div className="settings-section">
      <SettingsTitle>Autoreply</SettingsTitle>
      <div className="settings-row">
        <div className="settings-row-text">
          <h3>Activate autoreply</h3>
          <p className="settings-hint">Activate an automated reply to all incoming messages</p>
        </div>
        <Switch checked={Boolean(record?.enabled)} label="Activate autoreply" onChange={(enabled) => void toggle(enabled)} />
      </div>
      <div className="settings-row">
        <div className="settings-row-text">
          <h3>{hasMessage ? 'Manage autoreply' : 'Set up autoreply'}</h3>
          <p className="settings-hint">{state}</p>
        </div>
        <button type="button" className="button-ghost" onClick={() => record && onSetUp()}>
          {hasMessage ? 'Manage' : 'Set up'}
        </button>
      </div>
      {hasMessage ? (
        <div
          className="autoreply-preview"
          aria-label="Autoreply message"
          // sanitised as message bodies are
          dangerouslySetInnerHTML={{ __html: sanitizedHtml(record?.html ?? '') }}
        />
      ) : null}
    </div>
  );
}

export function SetAutoreply({ data, onBack }: { data: Autoreply; onBack: () => void }) {
  return (
    <div className="settings-section">
      <SettingsTitle onBack={onBack}>Set autoreply</SettingsTitle>
      <AutoreplyForm record={data} onDone={onBack} />
    </div>
  );
}
