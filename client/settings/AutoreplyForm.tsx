import { yupResolver } from '@hookform/resolvers/yup';
import { tz } from '@date-fns/tz';
import { format } from 'date-fns';
import { useEffect, useRef, useState } from 'react';
import { Controller, useForm, type UseFormReturn } from 'react-hook-form';
import { FieldError } from '../auth/formParts';
import { settingApi } from '../core/api/settingApi';
import { isMobile } from '../core/device';
import type { Autoreply } from '../core/records';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { settingsSlice } from '../core/store/settingsSlice';
import { Avatar } from '../kit/Avatar';
import { Spinner } from '../kit/Spinner';
import { MonthCalendar } from '../kit/MonthCalendar';
import { Sheet } from '../kit/Sheet';
import {
  buildAutoreply,
  chosenAddressesText,
  endOfChosenDay,
  initialAutoreplyValues,
  matchesAddressSearch,
  SettingsAutoreplySchema,
  startOfChosenDay,
  toggleAddress,
  toggleAllAddresses,
  type AutoreplyValues,
} from './autoreplyForm';
import { browserTimeZone } from './sessionTime';

type Form = UseFormReturn<AutoreplyValues>;

export function AutoreplyForm({ record, onDone }: { record: Autoreply; onDone: () => void }) {
  const dispatch = useAppDispatch();
  const addresses = useAppSelector((state) => state.alias.data);
  const [updateAutoreply] = settingApi.useUpdateAutoreplyMutation();
  const form = useForm<AutoreplyValues>({
    resolver: yupResolver(SettingsAutoreplySchema) as never,
    mode: 'onBlur',
    defaultValues: initialAutoreplyValues(record, addresses),
  });
  const { handleSubmit, formState } = form;

  const submit = async (values: AutoreplyValues) => {
    const built = buildAutoreply(record, values);
    await updateAutoreply(built);
    const refetch = dispatch(settingApi.endpoints.getAutoreply.initiate(undefined, { forceRefetch: true }));
    await refetch;
    refetch.unsubscribe();
    dispatch(settingsSlice.actions.setAutoreply(built));
    onDone();
  };

  return (
    <form className="autoreply-form" noValidate onSubmit={handleSubmit(submit)}>
      <AutoreplyDatesForm form={form} />
      <AutoreplyFromForm form={form} />
      <AutoreplySubjectForm form={form} />
      <AutoreplyMessageForm form={form} />
      <div className="dialog-actions">
        <button type="button" className="button-ghost" onClick={onDone}>
          Cancel
        </button>
        <button type="submit" disabled={formState.isSubmitting}>
          {formState.isSubmitting ? <Spinner size={16} /> : null}
          Set up autoreply
        </button>
      </div>
    </form>
  );
}

function shownDate(value: string, zone: string): string {
  if (!value) return '(optional)';
  const when = new Date(value);
  if (Number.isNaN(when.getTime())) return '(optional)';
  try {
    return format(when, 'd LLL u', { in: tz(zone) });
  } catch {
    return format(when, 'd LLL u', { in: tz(browserTimeZone()) });
  }
}

function useClickOutside(isOpen: boolean, close: () => void) {
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!isOpen) return;
    const onDown = (event: MouseEvent) => {
      if (!box.current?.contains(event.target as Node)) close();
    };
    document.addEventListener('mousedown', onDown);
    return () => document.removeEventListener('mousedown', onDown);
  }, [isOpen, close]);
  return box;
}

function DateField({ label, text, children }: { label: string; text: string; children: (close: () => void) => React.ReactNode }) {
  const [isOpen, setIsOpen] = useState(false);
  const close = () => setIsOpen(false);
  const box = useClickOutside(isOpen, close);
  return (
    <div className="field autoreply-date" ref={box}>
      <span className="dialog-label">{label}</span>
      <button type="button" className="settings-select-field" aria-label={label} aria-expanded={isOpen} onClick={() => setIsOpen((open) => !open)}>
        {text}
      </button>
      {isOpen ? <div className="autoreply-calendar-popup">{children(close)}</div> : null}
    </div>
  );
}

export function AutoreplyDatesForm({ form }: { form: Form }) {
  const zone = useAppSelector((state) => state.user.data?.timezone) || browserTimeZone();
  const start = form.watch('start');
  const end = form.watch('end');
  const startDay = start ? new Date(start) : null;
  const endDay = end ? new Date(end) : null;
  if (isMobile) {
    // On phones both fields store the chosen day's local midnight.
    return (
      <div className="autoreply-dates">
        <MobileDateField
          label="Start from"
          sheetTitle="Start From"
          text={shownDate(start, zone)}
          initial={startDay}
          min={new Date()}
          max={endDay}
          onSet={(day) => form.setValue('start', startOfChosenDay(day), { shouldValidate: true })}
        />
        <MobileDateField
          label="Stop at"
          sheetTitle="Stop at"
          text={shownDate(end, zone)}
          initial={endDay ?? startDay}
          min={startDay}
          onSet={(day) => form.setValue('end', startOfChosenDay(day), { shouldValidate: true })}
        />
        <FieldError message={form.formState.errors.start?.message} />
      </div>
    );
  }
  return (
    <div className="autoreply-dates">
      <DateField label="Start from" text={shownDate(start, zone)}>
        {(close) => (
          <MonthCalendar
            label="Start from"
            value={startDay}
            min={new Date()}
            max={endDay}
            onChoose={(day) => {
              form.setValue('start', startOfChosenDay(day), { shouldValidate: true });
              close();
            }}
          />
        )}
      </DateField>
      <DateField label="Stop at" text={shownDate(end, zone)}>
        {(close) => (
          <MonthCalendar
            label="Stop at"
            value={endDay}
            min={startDay}
            onChoose={(day) => {
              form.setValue('end', endOfChosenDay(day), { shouldValidate: true });
              close();
            }}
          />
        )}
      </DateField>
      <FieldError message={form.formState.errors.start?.message} />
    </div>
  );
}

interface MobileDateFieldProps {
  label: string;
  sheetTitle: string;
  text: string;
  /** The day the sheet starts on. */
  initial: Date | null;
  min?: Date | null;
  max?: Date | null;
  onSet: (day: Date) => void;
}

/** A date field whose sheet keeps the day pending until "Set date". */
function MobileDateField({ label, sheetTitle, text, initial, min, max, onSet }: MobileDateFieldProps) {
  const [pending, setPending] = useState<Date | null>(null);
  const [isOpen, setIsOpen] = useState(false);
  const open = () => {
    setPending(initial);
    setIsOpen(true);
  };
  return (
    <div className="field autoreply-date">
      <span className="dialog-label">{label}</span>
      <button type="button" className="settings-select-field" aria-label={label} aria-haspopup="dialog" onClick={open}>
        {text}
      </button>
      {isOpen ? (
        <Sheet title={sheetTitle} level={30} onClose={() => setIsOpen(false)}>
          <div className="autoreply-date-pending">
            <span className="dialog-label">Date</span>
            <strong>{pending ? format(pending, 'EEEE, d MMMM yyyy') : ''}</strong>
          </div>
          <MonthCalendar label={sheetTitle} value={pending} min={min} max={max} onChoose={setPending} />
          <div className="dialog-actions">
            <button
              type="button"
              disabled={!pending}
              onClick={() => {
                if (pending) onSet(pending);
                setIsOpen(false);
              }}
            >
              Set date
            </button>
          </div>
        </Sheet>
      ) : null}
    </div>
  );
}

export function AutoreplyFromForm({ form }: { form: Form }) {
  const addresses = useAppSelector((state) => state.alias.data);
  const [isOpen, setIsOpen] = useState(false);
  const [search, setSearch] = useState('');
  const close = () => setIsOpen(false);
  const box = useClickOutside(isOpen, close);
  const listed = search ? addresses.filter((address) => matchesAddressSearch(address, search)) : addresses;
  return (
    <Controller
      control={form.control}
      name="addresses"
      render={({ field, fieldState }) => {
        const chosen = field.value ?? [];
        const single = chosen.length === 1 ? addresses.find((address) => address.id === chosen[0]) : undefined;
        const allChosen = addresses.length > 0 && addresses.every((address) => chosen.includes(address.id));
        return (
          <div className="field autoreply-from" ref={box}>
            <span className="dialog-label" id="autoreply-from-label">
              {isMobile ? 'From:' : 'From (choose alias)'}
            </span>
            <button
              type="button"
              className="settings-select-field"
              aria-labelledby="autoreply-from-label"
              aria-expanded={isOpen}
              onClick={() => setIsOpen((open) => !open)}
            >
              <Avatar name={single ? single.name || single.address : String(chosen.length)} size={24} />
              <span>{chosenAddressesText(chosen, addresses)}</span>
              {single && !isMobile ? <span className="settings-hint">{single.address}</span> : null}
            </button>
            {isOpen && isMobile ? (
              <input
                type="search"
                className="settings-input-wide autoreply-from-search"
                aria-label="From"
                placeholder="From"
                value={search}
                onChange={(event) => setSearch(event.target.value)}
              />
            ) : null}
            {isOpen ? (
              <ul className="settings-select-list" role="listbox" aria-multiselectable="true" aria-labelledby="autoreply-from-label">
                {addresses.length > 1 && !search ? (
                  <li role="option" aria-selected={allChosen} className="settings-select-option" onClick={() => field.onChange(toggleAllAddresses(chosen, addresses))}>
                    <strong>All Aliases</strong> <span className="settings-hint">{addresses.length} aliases included</span>
                  </li>
                ) : null}
                {listed.map((address) => (
                  <li
                    key={address.id}
                    role="option"
                    aria-selected={chosen.includes(address.id)}
                    className={chosen.includes(address.id) ? 'settings-select-option settings-select-option-current' : 'settings-select-option'}
                    onClick={() => field.onChange(toggleAddress(chosen, address.id))}
                  >
                    <span>{address.name || address.address}</span> <span className="settings-hint">{address.address}</span>
                  </li>
                ))}
              </ul>
            ) : null}
            <FieldError message={fieldState.error?.message} />
          </div>
        );
      }}
    />
  );
}

export function AutoreplySubjectForm({ form }: { form: Form }) {
  return (
    <div className="field">
      <label className="dialog-label" htmlFor="autoreply-subject">
        Subject <span className="settings-hint">Optional</span>
      </label>
      <input id="autoreply-subject" className="settings-input-wide" placeholder="Type subject of the autoreply email here..." {...form.register('subject')} />
    </div>
  );
}

/** The message editor: the form takes its content each time it loses focus. */
export function AutoreplyMessageForm({ form }: { form: Form }) {
  const editor = useRef<HTMLDivElement>(null);
  const initial = useRef(form.getValues('html'));
  useEffect(() => {
    if (editor.current) editor.current.innerHTML = initial.current;
  }, []);
  return (
    <div className="field">
      <span className="dialog-label" id="autoreply-message-label">
        Autoreply message
      </span>
      <div
        ref={editor}
        className="autoreply-editor"
        role="textbox"
        aria-multiline="true"
        aria-labelledby="autoreply-message-label"
        contentEditable
        suppressContentEditableWarning
        data-placeholder="Type autoreply message here..."
        onBlur={(event) => form.setValue('html', event.currentTarget.innerHTML, { shouldValidate: true })}
      />
      <FieldError message={form.formState.errors.html?.message} />
    </div>
  );
}
