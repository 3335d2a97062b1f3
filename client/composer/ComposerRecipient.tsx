import { useEffect, useMemo, useRef, useState, type ClipboardEvent, type KeyboardEvent } from 'react';
import { useController, useWatch, type UseFormReturn } from 'react-hook-form';
import Select, { components, type MultiValueGenericProps, type MultiValueProps, type MultiValueRemoveProps, type OptionProps } from 'react-select';
import { composerApi } from '../core/api/composerApi';
import { isMobile } from '../core/device';
import { composerSlice } from '../core/store/composerSlice';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { Avatar } from '../kit/Avatar';
import { COMPOSER_RECIPIENT_LABEL, EMPTY_FIELD_MESSAGE, SUGGESTION_DELAY_MS, type ComposerValues, type RecipientType } from './composerValues';
import {
  errorMessages,
  getRecipientOptions,
  mergePastedRecipients,
  optionsToRecipients,
  recipientsToOptions,
  visibleChips,
  type RecipientOption,
} from './recipientOptions';

interface ChipContext {
  errors: string[];
  isFocused: boolean;
  chips: RecipientOption[];
}

function ChipLabel(props: MultiValueGenericProps<RecipientOption, true>) {
  const { data, selectProps } = props;
  const context = (selectProps as unknown as { chipContext: ChipContext }).chipContext;
  const isError = context.errors.includes(data.value);
  return (
    <components.MultiValueLabel {...props}>
      <span className={isError ? 'composer-chip composer-chip-error' : 'composer-chip'} title={data.value}>
        {isError ? <span className="composer-chip-icon" aria-label="Invalid address">!</span> : <Avatar name={data.label.toUpperCase()} size={20} />}
        {data.label}
      </span>
    </components.MultiValueLabel>
  );
}

function Chip(props: MultiValueProps<RecipientOption, true>) {
  const context = (props.selectProps as unknown as { chipContext: ChipContext }).chipContext;
  const { shown, hidden } = visibleChips(context.chips, context.isFocused);
  if (props.index < shown.length) return <components.MultiValue {...props} />;
  // The first hidden chip stands in as the counter.
  return props.index === shown.length ? <span className="composer-chip-more">+{hidden}</span> : null;
}

function ChipRemove(props: MultiValueRemoveProps<RecipientOption, true>) {
  return <components.MultiValueRemove {...props} innerProps={{ ...props.innerProps, 'aria-label': `Remove ${props.data.value}` } as never} />;
}

function OptionRow(props: OptionProps<RecipientOption, true>) {
  return (
    <components.Option {...props}>
      <span className="composer-option">
        <Avatar name={props.data.label} size={36} />
        <span className="composer-option-text">
          <span>{props.data.label}</span>
          <small>{props.data.value}</small>
        </span>
        {props.isSelected ? <span aria-label="Added">✓</span> : null}
      </span>
    </components.Option>
  );
}

const HIDE = () => null;

/**
 * One of To, Cc and Bcc: chips with free typing, suggestions, Enter/Space/paste rules. On phones the
 * options show exactly while the field has focus, and an empty Cc or Bcc hides when left.
 */
export function ComposerRecipient({ type, form, readOnly = false }: { type: RecipientType; form: UseFormReturn<ComposerValues>; readOnly?: boolean }) {
  const dispatch = useAppDispatch();
  const { field, fieldState } = useController({ control: form.control, name: type });
  const from = useWatch({ control: form.control, name: 'from' });
  const suggestions = useAppSelector((state) => state.composer.suggestions);
  const [text, setTextState] = useState('');
  // Keys may arrive before the typed text has rendered: read the latest from here.
  const latestText = useRef('');
  const setText = (value: string) => {
    latestText.current = value;
    setTextState(value);
  };
  const [isFocused, setIsFocused] = useState(false);
  const request = useRef<{ abort(): void } | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const chips = useMemo(() => recipientsToOptions(field.value ?? []), [field.value]);
  const options = useMemo(() => getRecipientOptions(text, suggestions, from, isMobile), [text, suggestions, from]);
  const isMenuShown = (typed: string, shown: readonly RecipientOption[]) => shown.length > 0 && (isMobile ? isFocused : typed.trim() !== '');
  const errors = errorMessages(fieldState.error);
  const isEmptyError = (fieldState.error as { type?: string } | undefined)?.type === 'empty';

  useEffect(() => () => {
    clearTimeout(timer.current);
    request.current?.abort();
  }, []);

  const clearSuggestions = () => dispatch(composerSlice.actions.setSuggestions([]));

  const onText = (value: string) => {
    clearSuggestions();
    setText(value);
    clearTimeout(timer.current);
    request.current?.abort();
    request.current = null;
    if (!value) return;
    timer.current = setTimeout(() => {
      request.current = dispatch(composerApi.endpoints.getSuggestions.initiate({ address: value }, { forceRefetch: true, subscribe: false }));
    }, SUGGESTION_DELAY_MS);
  };

  const setChips = (next: readonly RecipientOption[]) => {
    field.onChange(optionsToRecipients(next));
    void form.trigger(type);
    clearSuggestions();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    const isSpace = event.key === ' ' || event.code === 'Space' || event.keyCode === 32;
    if (event.key !== 'Enter' && !isSpace) return;
    const typed = latestText.current;
    if (event.key === 'Enter' && isMenuShown(typed, getRecipientOptions(typed, suggestions, from, isMobile))) return;
    event.preventDefault();
    const query = typed.trim().toLowerCase();
    if (!query) return;
    setChips([...chips, { label: query, value: query }]);
    onText('');
  };

  const onPaste = (event: ClipboardEvent<HTMLDivElement>) => {
    if (readOnly) return;
    event.preventDefault();
    setChips(mergePastedRecipients(chips, event.clipboardData.getData('text')));
  };

  return (
    <div className={`composer-recipient${fieldState.error ? ' composer-recipient-invalid' : ''}`} onPaste={onPaste} data-field={type}>
      <label className="composer-label">{COMPOSER_RECIPIENT_LABEL[type]}</label>
      <Select<RecipientOption, true>
        isMulti
        aria-label={COMPOSER_RECIPIENT_LABEL[type]}
        classNamePrefix="composer-select"
        className="composer-select"
        value={chips}
        options={options}
        inputValue={text}
        onInputChange={(value, meta) => {
          if (meta.action === 'input-change') onText(value);
        }}
        onChange={(next, meta) => {
          if (meta.action === 'select-option') onText('');
          setChips(next);
        }}
        onKeyDown={onKeyDown}
        onFocus={() => setIsFocused(true)}
        onBlur={() => {
          setIsFocused(false);
          if (isMobile && type !== 'to' && (form.getValues(type)?.length ?? 0) === 0) form.setValue(type === 'cc' ? 'isShowCc' : 'isShowBcc', false);
        }}
        filterOption={() => true}
        isClearable={false}
        hideSelectedOptions={false}
        backspaceRemovesValue
        closeMenuOnSelect={!isMobile}
        openMenuOnClick={isMobile}
        openMenuOnFocus={isMobile}
        menuPosition="fixed"
        menuPlacement="bottom"
        menuIsOpen={isMenuShown(text, options) ? (isMobile ? true : undefined) : false}
        isDisabled={readOnly}
        isOptionSelected={(option) => chips.some((chip) => chip.value === option.value)}
        placeholder={isEmptyError ? EMPTY_FIELD_MESSAGE : ''}
        noOptionsMessage={HIDE}
        getOptionValue={(option) => option.value}
        components={{ DropdownIndicator: HIDE, IndicatorSeparator: HIDE, MultiValue: Chip, MultiValueLabel: ChipLabel, MultiValueRemove: ChipRemove, Option: OptionRow }}
        {...({ chipContext: { errors, isFocused, chips } } as object)}
      />
    </div>
  );
}
