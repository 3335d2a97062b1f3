import { yupResolver } from '@hookform/resolvers/yup';
import { useState, type MouseEvent, type ReactNode } from 'react';
import { useForm, type UseFormReturn } from 'react-hook-form';
import { toast } from 'react-toastify';
import { FieldError } from '../auth/formParts';
import { PasswordField } from '../auth/PasswordField';
import { aliasApi } from '../core/api/aliasApi';
import { answerCode, answerError, answerMessage } from '../core/api/answer';
import { userApi } from '../core/api/userApi';
import { useCaptcha } from '../core/captcha/useCaptcha';
import { DEFAULT_EMAIL_DOMAIN, HCAPTCHA_SITE_KEYS } from '../core/config';
import { isMobile } from '../core/device';
import { useAppDispatch, useAppSelector } from '../core/store/store';
import { uiSlice } from '../core/store/uiSlice';
import { userSlice } from '../core/store/userSlice';
import { Modal } from '../kit/Modal';
import { Sheet } from '../kit/Sheet';
import { Spinner } from '../kit/Spinner';
import { DialogActions, ForgotPasswordButton } from '../kit/DialogActions';
import { InfoTip } from '../kit/Tooltip';
import {
  AddressCreateSchema,
  ALIAS_TAKEN_TEXT,
  FREE_ALIAS_SLOTS,
  hasFreeAliasSlot,
  initialCreateAddressValues,
  OUT_OF_ALIASES_TEXT,
  stepAfterPassword,
  USERNAME_TAKEN_TEXT,
  usedAliasSlots,
  WRONG_ACCOUNT_PASSWORD_TEXT,
  type CreateAddressStep,
  type CreateAddressValues,
} from './aliasForms';
import { ShortAddressFields } from './shortAddress/ShortAddressFields';
import { useStartPurchase } from './shortAddress/useStartPurchase';
import './settings.css';

type Form = UseFormReturn<CreateAddressValues>;

const STEP_HEADINGS: Partial<Record<CreateAddressStep, { title: string; description?: string }>> = {
  password: {
    title: 'Verify with password',
    description: 'To create an alias, you need to verify your main account by entering the password you use to sign in',
  },
  alias: { title: 'Create alias' },
  type: { title: 'Create new address' },
  short: { title: 'Get a short address', description: 'Type the username you want, choose a payment period, and see the price' },
};

const PASSWORD_HINT =
  'Here is the place for the password you use to sign in your account. We need to verify your account for creating aliases.';
const SLOTS_HINT =
  'Now you have 10 alias slots in total. Aliases that were created and then deleted still count as used slots.';


/** The create-address dialog, opened by the ui action `createAddress`: a modal, or a sheet on phones. */
export function ModalCreateAddress() {
  const isOpen = useAppSelector((state) => state.ui.modals.createAddress.isOpen);
  // Mounted only while open: closing drops the form and its values.
  if (!isOpen) return null;
  return isMobile ? <SheetCreateAddress /> : <CreateAddressDialog />;
}

/**
 * The create form of either layout: its values, the heading of its step and closing (which closes all
 * dialogs). The desktop dialog validates as typed and opens at the step its opener asked for; the phone
 * sheet validates on submit and always starts at the password.
 */
function useCreateAddressForm(layout: 'desktop' | 'phone') {
  const dispatch = useAppDispatch();
  const password = useAppSelector((state) => state.user.password);
  const entry = useAppSelector((state) => state.ui.modals.createAddress);
  const form = useForm<CreateAddressValues>({
    resolver: yupResolver(AddressCreateSchema) as never,
    ...(layout === 'desktop' ? { mode: 'all' } : { mode: 'onSubmit', reValidateMode: 'onSubmit' }),
    defaultValues: initialCreateAddressValues(password, layout === 'desktop' ? entry.defaultStep : undefined),
  });
  const step = form.watch('step');
  const close = () => {
    entry.onCancel?.();
    dispatch(uiSlice.actions.clean());
  };
  return { form, step, heading: STEP_HEADINGS[step] ?? STEP_HEADINGS.alias!, close, entry };
}

function CreateAddressDialog() {
  const { form, heading, close, entry } = useCreateAddressForm('desktop');

  return (
    <Modal title={heading.title} description={heading.description} width={480} onClose={close} className="create-address">
      <CreateAliasForm form={form} afterPassword={stepAfterPassword(entry.defaultStep)} onClose={close} />
    </Modal>
  );
}

/** On phones: two steps, password then alias, checked only when submitted. */
function SheetCreateAddress() {
  const { form, step, heading, close } = useCreateAddressForm('phone');

  return (
    <Sheet title={heading.title} hideTitle onClose={close} className="create-address">
      <p className="create-address-step">Step {step === 'password' ? 1 : 2} of 2</p>
      <h2 className="sheet-title">{heading.title}</h2>
      {heading.description ? <p className="sheet-description">{heading.description}</p> : null}
      <CreateAliasForm form={form} afterPassword="alias" onClose={close} />
    </Sheet>
  );
}

/** The submit button alone: sheets close by their handle and backdrop, without a "Cancel". */
function SheetSubmit({ submit, isSubmitting, onClick }: { submit: string; isSubmitting: boolean; onClick?: (event: MouseEvent<HTMLButtonElement>) => void }) {
  return (
    <div className="dialog-actions">
      <button type="submit" disabled={isSubmitting} onClick={onClick}>
        {isSubmitting ? <Spinner size={16} /> : null}
        {submit}
      </button>
    </div>
  );
}

export function CreateAliasForm({ form, afterPassword, onClose }: { form: Form; afterPassword: CreateAddressStep; onClose: () => void }) {
  const dispatch = useAppDispatch();
  const phrases = useAppSelector((state) => state.user.phrases);
  const defaultAliasesCount = useAppSelector((state) => state.alias.defaultAliasesCount);
  const captcha = useCaptcha(HCAPTCHA_SITE_KEYS.ALIAS);
  const [createAlias] = aliasApi.useCreateAliasMutation();
  const [isOutOfSlots, setIsOutOfSlots] = useState(false);
  const startPurchase = useStartPurchase(form, onClose);
  const step = form.watch('step');

  const verifyPassword = async ({ password }: CreateAddressValues) => {
    if (!phrases || !password) return;
    try {
      const { decryptSeedPhrase } = await import('../crypto/phraseKey');
      const { generateWallet } = await import('../crypto/wallet');
      const { getAliasDerivePath } = await import('../crypto/phrase');
      const phrase = await decryptSeedPhrase(phrases, password);
      // proves the phrase yields keys before the alias step is offered
      await generateWallet(phrase, getAliasDerivePath());
    } catch {
      form.setError('password', { message: WRONG_ACCOUNT_PASSWORD_TEXT });
      return;
    }
    dispatch(userSlice.actions.setPassword(password));
    form.setValue('step', afterPassword);
  };

  const submitAlias = async ({ password, name, username }: CreateAddressValues) => {
    if (!phrases || !hasFreeAliasSlot(defaultAliasesCount)) return;
    // Without a captcha the request still goes out; the service decides. Phones ask for it only once the
    // key is derived, just before the request.
    const getToken = () => captcha.execute().catch(() => '');
    const early = isMobile ? null : await getToken();
    try {
      const { decryptSeedPhrase } = await import('../crypto/phraseKey');
      const { generateWallet } = await import('../crypto/wallet');
      const { getAliasDerivePath } = await import('../crypto/phrase');
      const phrase = await decryptSeedPhrase(phrases, password);
      const derivePath = getAliasDerivePath();
      const { publicKey } = await generateWallet(phrase, derivePath);
      const token = early ?? (await getToken());
      const answer = await createAlias({ name, username, publicKey, derivePath, captcha: token });
      if ('error' in answer && answer.error) {
        const message =
          answerCode(answer.error) === 'AlreadyExists' && !isMobile
            ? ALIAS_TAKEN_TEXT
            : (answerMessage(answer.error) ?? answerError(answer.error) ?? 'Failed to create the alias');
        form.setError('username', { message });
        return;
      }
    } catch (error) {
      form.setError('username', { message: error instanceof Error ? error.message : String(error) });
      return;
    }
    const refetch = dispatch(aliasApi.endpoints.getAliases.initiate(undefined, { forceRefetch: true }));
    await refetch;
    refetch.unsubscribe();
    onClose();
    toast.success('New alias has been created');
  };

  const submit = (values: CreateAddressValues) => {
    if (values.step === 'password') return verifyPassword(values);
    if (values.step === 'short') return startPurchase(values);
    return submitAlias(values);
  };

  let fields: ReactNode = null;
  if (step === 'password') fields = <CreateAliasPasswordField form={form} onClose={onClose} />;
  else if (step === 'alias') fields = (
      <CreateAliasFields form={form} isOutOfSlots={isOutOfSlots} onOutOfSlots={() => setIsOutOfSlots(true)} onClose={onClose} />
    );
  else if (step === 'type') fields = <CreateAddressTypeChoice form={form} onClose={onClose} />;
  else if (step === 'short') fields = <ShortAddressFields form={form} onClose={onClose} />;
  // "hide" has no screen: the service has no request for it.

  return (
    <form className="dialog-form" noValidate onSubmit={form.handleSubmit(submit)}>
      {fields}
      {captcha.element}
    </form>
  );
}

/** The "type" step: a custom alias or a paid short address. */
function CreateAddressTypeChoice({ form, onClose }: { form: Form; onClose: () => void }) {
  const choose = (step: CreateAddressStep) => {
    form.clearErrors();
    form.setValue('step', step);
  };
  return (
    <>
      <div className="address-type-choices">
        <button type="button" className="address-type-choice" onClick={() => choose('alias')}>
          Custom alias
          <span>An alias you can reuse and control, free within your alias slots</span>
        </button>
        <button type="button" className="address-type-choice" onClick={() => choose('short')}>
          Short address
          <span>A short, paid address of your own</span>
        </button>
      </div>
      <div className="dialog-actions">
        <button type="button" className="button-ghost" onClick={onClose}>
          Cancel
        </button>
      </div>
    </>
  );
}

export function HintComponent({ title, text }: { title: string; text: string }) {
  return (
    <InfoTip
      content={
        <>
          <strong>{title}</strong>
          <br />
          {text}
        </>
      }
    />
  );
}

export function FieldContainer({ id, label, hint, children, error }: { id: string; label: string; hint?: ReactNode; children: ReactNode; error?: string }) {
  return (
    <div className="field">
      <span className="dialog-label">
        <label htmlFor={id}>{label}</label>
        {hint}
      </span>
      {children}
      <FieldError message={error} />
    </div>
  );
}

export function CreateAliasPasswordField({ form, onClose }: { form: Form; onClose: () => void }) {
  const dispatch = useAppDispatch();
  const { formState } = form;
  const forgot = () => {
    onClose();
    dispatch(uiSlice.actions.modalRecovery());
  };
  return (
    <>
      <FieldContainer
        id="create-alias-password"
        label="Account password"
        hint={<HintComponent title="Password" text={PASSWORD_HINT} />}
        error={formState.errors.password?.message}
      >
        <PasswordField
          id="create-alias-password"
          autoFocus
          autoComplete="current-password"
          placeholder="Type password here..."
          aria-invalid={Boolean(formState.errors.password)}
          {...form.register('password')}
        />
      </FieldContainer>
      {isMobile ? (
        <button type="button" className="button-ghost create-address-forgot" onClick={forgot}>
          Forgot password?
        </button>
      ) : (
        <ForgotPasswordButton onClick={forgot} />
      )}
      {isMobile ? (
        <SheetSubmit submit="Verify" isSubmitting={formState.isSubmitting} />
      ) : (
        <DialogActions onCancel={onClose} submit="Verify" isSubmitting={formState.isSubmitting} />
      )}
    </>
  );
}

export interface CreateAliasFieldsProps {
  form: Form;
  isOutOfSlots: boolean;
  onOutOfSlots: () => void;
  onClose: () => void;
}

export function CreateAliasFields({ form, isOutOfSlots, onOutOfSlots, onClose }: CreateAliasFieldsProps) {
  const defaultAliasesCount = useAppSelector((state) => state.alias.defaultAliasesCount);
  const [checkUsername] = userApi.useCheckUsernameAvailabityMutation();
  const { formState } = form;
  const used = usedAliasSlots(defaultAliasesCount);
  const username = form.register('username', {
    setValueAs: (value: string) => value.toLowerCase(),
  });

  // With every free slot used the button only says so.
  const onCreateClick = (event: MouseEvent<HTMLButtonElement>) => {
    if (hasFreeAliasSlot(defaultAliasesCount)) return;
    event.preventDefault();
    onOutOfSlots();
  };

  const checkName = async () => {
    const value = form.getValues('username').toLowerCase();
    if (value.length < 5 || form.getFieldState('username').invalid) return;
    const answer = await checkUsername({ username: value });
    if ('error' in answer && answer.error && (answer.error as { status?: unknown }).status === 409) {
      form.setError('username', { message: USERNAME_TAKEN_TEXT });
    }
  };

  return (
    <>
      <FieldContainer id="create-alias-username" label="Username" error={formState.errors.username?.message}>
        <div className="alias-address-field">
          <input
            id="create-alias-username"
            autoFocus
            autoComplete="off"
            placeholder="Type your alias..."
            aria-invalid={Boolean(formState.errors.username)}
            {...username}
            onChange={(event) => {
              event.target.value = event.target.value.toLowerCase();
              void username.onChange(event);
            }}
            onBlur={async (event) => {
              await username.onBlur(event);
              await checkName();
            }}
          />
          <span>{DEFAULT_EMAIL_DOMAIN}</span>
        </div>
      </FieldContainer>
      <FieldContainer id="create-alias-name" label="Name (publicly visible)" error={formState.errors.name?.message}>
        <input
          id="create-alias-name"
          autoComplete="off"
          placeholder="Type alias name..."
          aria-invalid={Boolean(formState.errors.name)}
          {...form.register('name')}
        />
      </FieldContainer>
      <div className="field">
        <span className="dialog-label">
          Your free aliases
          <HintComponent title="Free alias slots" text={SLOTS_HINT} />
        </span>
        <span className="alias-slots-count">
          {used}/{FREE_ALIAS_SLOTS} used
        </span>
        <div className="alias-slots-bar" role="progressbar" aria-label="Free aliases used" aria-valuenow={used} aria-valuemin={0} aria-valuemax={FREE_ALIAS_SLOTS}>
          <span style={{ width: `${used * 10}%` }} />
        </div>
        {isOutOfSlots ? (
          <p className="field-error" role="alert">
            {OUT_OF_ALIASES_TEXT}
          </p>
        ) : null}
      </div>
      {isMobile ? (
        <SheetSubmit submit="Create" isSubmitting={formState.isSubmitting} onClick={onCreateClick} />
      ) : (
        <DialogActions onCancel={onClose} submit="Create" isSubmitting={formState.isSubmitting} onSubmitClick={onCreateClick} />
      )}
    </>
  );
}
