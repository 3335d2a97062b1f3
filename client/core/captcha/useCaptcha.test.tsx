import { act, cleanup, render, screen } from '@testing-library/react';
import { Component } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useCaptcha, type Captcha } from './useCaptcha';

// The provider's widget needs its script from the network; this stand-in answers the way it does.
const widget = vi.hoisted(() => ({
  imports: 0,
  unreachable: false,
  props: null as null | { sitekey: string; size?: string; onError?: (event: string) => void },
  execute: null as null | (() => Promise<{ response: string; key: string }>),
  resets: 0,
}));

function fakeWidgetModule() {
  widget.imports += 1;
  if (widget.unreachable) throw new Error('Failed to fetch dynamically imported module');
  return {
    default: class FakeWidget extends Component<NonNullable<typeof widget.props>> {
      execute() {
        return widget.execute!();
      }
      resetCaptcha() {
        widget.resets += 1;
      }
      render() {
        widget.props = this.props;
        return <div data-testid="captcha" />;
      }
    },
  };
}

vi.mock('@hcaptcha/react-hcaptcha', () => fakeWidgetModule());

function mount(siteKey: string, hook = useCaptcha): { captcha: () => Captcha; container: HTMLElement } {
  let current: Captcha | undefined;
  function Screen() {
    current = hook(siteKey);
    return <>{current.element}</>;
  }
  const { container } = render(<Screen />);
  return { captcha: () => current!, container };
}

/** The hook from a fresh module graph, where the widget's code is not fetched yet. */
async function freshHook(): Promise<typeof useCaptcha> {
  vi.resetModules();
  vi.doUnmock('@hcaptcha/react-hcaptcha');
  vi.doMock('@hcaptcha/react-hcaptcha', () => fakeWidgetModule());
  return (await import('./useCaptcha')).useCaptcha;
}

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  widget.unreachable = false;
  widget.props = null;
  widget.execute = null;
  widget.resets = 0;
});

describe('useCaptcha', () => {
  it('without a site key renders nothing, fetches no widget code and gives the token ""', async () => {
    const hook = await freshHook();
    const before = widget.imports;
    const { captcha, container } = mount('', hook);
    await expect(captcha().execute()).resolves.toBe('');
    // Long enough for a lazily loaded widget to arrive and render.
    await act(() => new Promise((resolve) => setTimeout(resolve, 100)));
    expect(container.innerHTML).toBe('');
    expect(widget.imports).toBe(before);
  });

  it('with a key waits for the widget code, drives the invisible widget and resets it before asking again', async () => {
    const hook = await freshHook();
    const { captcha } = mount('10000000-ffff-ffff-ffff-000000000001', hook);
    widget.execute = async () => ({ response: 'token-1', key: 'k' });
    // Asked before the code has arrived, the run waits for the widget.
    await expect(captcha().execute()).resolves.toBe('token-1');
    expect(widget.props).toMatchObject({ sitekey: '10000000-ffff-ffff-ffff-000000000001', size: 'invisible' });
    expect(widget.resets).toBe(0);
    widget.execute = async () => ({ response: 'token-2', key: 'k' });
    await expect(captcha().execute()).resolves.toBe('token-2');
    expect(widget.resets).toBe(1);
  });

  it('asks only a mounted widget: a run while it is away waits for it to come back', async () => {
    let current: Captcha | undefined;
    function Screen({ isShown }: { isShown: boolean }) {
      current = useCaptcha('key');
      return isShown ? <>{current.element}</> : null;
    }
    const { rerender } = render(<Screen isShown />);
    await screen.findByTestId('captcha');
    rerender(<Screen isShown={false} />);
    widget.execute = async () => ({ response: 'token', key: 'k' });
    let answer: string | null = null;
    const run = current!.execute().then((token) => (answer = token));
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(answer).toBeNull();
    rerender(<Screen isShown />);
    await run;
    expect(answer).toBe('token');
  });

  it('rejects when the challenge is refused', async () => {
    const { captcha } = mount('key');
    widget.execute = () => Promise.reject(new Error('challenge-closed'));
    await expect(captcha().execute()).rejects.toThrow('challenge-closed');
  });

  it('rejects a run left pending when the script fails, and every later run', async () => {
    const { captcha } = mount('key');
    await screen.findByTestId('captcha');
    // Before its script is ready the widget keeps the run waiting, and a load failure never settles it.
    widget.execute = () => new Promise(() => {});
    const run = captcha().execute();
    act(() => widget.props!.onError!('script-error'));
    await expect(run).rejects.toThrow('script-error');
    await expect(captcha().execute()).rejects.toThrow('script-error');
  });

  it('offers the reload prompt and rejects waiting and later runs when the widget code cannot be fetched', async () => {
    widget.unreachable = true;
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { captcha } = mount('key', await freshHook());
    const run = captcha().execute();
    await expect(run).rejects.toThrow('Captcha failed');
    expect((await screen.findByRole('alert')).textContent).toContain('This page could not be loaded');
    expect(screen.getByRole('button', { name: 'Reload' })).toBeTruthy();
    await expect(captcha().execute()).rejects.toThrow('Captcha failed');
  });
});
