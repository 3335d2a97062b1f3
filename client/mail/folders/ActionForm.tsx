import { yupResolver } from '@hookform/resolvers/yup';
import { useEffect, useRef, useState, type InputHTMLAttributes } from 'react';
import { useForm } from 'react-hook-form';
import * as yup from 'yup';
import { isMobile } from '../../core/device';
import { uiSlice } from '../../core/store/uiSlice';
import { useAppDispatch, useAppSelector } from '../../core/store/store';
import { Modal } from '../../kit/Modal';
import { Spinner } from '../../kit/Spinner';
import { CheckIcon } from '../icons';
import '../mail.css';

export const EMPTY_FIELD_TEXT = 'This field cannot be empty';
const DONE_DELAY_MS = 1000;

interface ActionValues {
  value: string;
}

const ActionSchema = yup.object({ value: yup.string().default('').required(EMPTY_FIELD_TEXT) });

export interface ActionFormProps {
  /** Throwing shows the error's message under the input. */
  onSubmit: (value: string) => unknown;
  /** Runs after the "Done" pause: closes the modal or sheet. */
  onBack: () => void;
  /** The Cancel button; closes like `onBack` unless given. */
  onCancel?: () => void;
  buttonTitle?: string;
  defaultValue?: string;
  inputProps?: InputHTMLAttributes<HTMLInputElement>;
}

/** One text field with Cancel and a submit button that turns into "Done" once the handler succeeds. */
export function ActionForm({ onSubmit, onBack, onCancel = onBack, buttonTitle = 'Submit', defaultValue = '', inputProps }: ActionFormProps) {
  const [isDone, setIsDone] = useState(false);
  const { register, handleSubmit, setError, reset, formState } = useForm<ActionValues>({
    resolver: yupResolver(ActionSchema),
    mode: 'all',
    defaultValues: { value: defaultValue },
  });
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);

  const submit = handleSubmit(async ({ value }) => {
    try {
      await onSubmit(value);
    } catch (error) {
      setError('value', { message: error instanceof Error ? error.message : String(error) });
      return;
    }
    setIsDone(true);
    timer.current = setTimeout(() => {
      reset(defaultValue && value !== defaultValue ? { value } : undefined);
      setIsDone(false);
      onBack();
    }, DONE_DELAY_MS);
  });

  // Enter submits from anywhere on the page while the form is shown.
  const latestSubmit = useRef(submit);
  latestSubmit.current = submit;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      void latestSubmit.current();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, []);

  return (
    <form
      className="dialog-form"
      noValidate
      onSubmit={(event) => {
        event.preventDefault();
      }}
    >
      <div className="field">
        <input autoFocus aria-invalid={Boolean(formState.errors.value)} {...inputProps} {...register('value')} />
        {formState.errors.value?.message ? (
          <p className="field-error" role="alert">
            {formState.errors.value.message}
          </p>
        ) : null}
      </div>
      <div className="dialog-actions">
        {isMobile ? null : (
          <button type="button" className="button-ghost" onClick={onCancel}>
            Cancel
          </button>
        )}
        <button type="button" className="button-primary" disabled={formState.isSubmitting} onClick={() => void submit()}>
          {formState.isSubmitting ? <Spinner size={16} /> : null}
          {isDone ? (
            <>
              <CheckIcon size={16} /> Done
            </>
          ) : (
            buttonTitle
          )}
        </button>
      </div>
    </form>
  );
}

/** The `ui` state's action modal: a titled `ActionForm`. */
export function ModalAction() {
  const dispatch = useAppDispatch();
  const entry = useAppSelector((state) => state.ui.modals.action);
  if (!entry.isOpen) return null;
  const close = () => {
    dispatch(uiSlice.actions.clean());
    entry.onCancel?.();
  };
  const finish = () => {
    dispatch(uiSlice.actions.clean());
    if (typeof entry.onDone === 'function') entry.onDone();
  };
  return (
    <Modal
      title={String(entry.title ?? '')}
      description={typeof entry.description === 'string' ? entry.description : undefined}
      width={typeof entry.width === 'number' ? entry.width : 450}
      onClose={close}
    >
      <ActionForm
        onSubmit={(value) => entry.onSuccess?.(value)}
        onBack={finish}
        onCancel={close}
        buttonTitle={typeof entry.buttonTitle === 'string' ? entry.buttonTitle : undefined}
        defaultValue={typeof entry.defaultValue === 'string' ? entry.defaultValue : undefined}
        inputProps={entry.inputProps as InputHTMLAttributes<HTMLInputElement> | undefined}
      />
    </Modal>
  );
}
