import { act, cleanup, render } from '@testing-library/react';
import { Component } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useCaptcha, type Captcha } from './useCaptcha';

// The provider's widget needs its script from the network; this stand-in answers the way it does.
const widget = vi.hoisted(() => ({
  props: null as null | { sitekey: string; size?: string; onError?: (event: string) => void },
  execute: null as null | (() => Promise<{ response: string; key: string }>),
  resets: 0,
}));

vi.mock('@hcaptcha/react-hcaptcha', () => ({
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
}));

function mount(siteKey: string): { captcha: () => Captcha; container: HTMLElement } {
  let current: Captcha | undefined;
  function Screen() {
    current = useCaptcha(siteKey);
    return <>{current.element}</>;
  }
  const { container } = render(<Screen />);
  return { captcha: () => current!, container };
}

afterEach(() => {
  cleanup();
  widget.props = null;
  widget.execute = null;
  widget.resets = 0;
});

describe('useCaptcha', () => {
  it('without a site key renders nothing and gives the token ""', async () => {
    const { captcha, container } = mount('');
    expect(container.innerHTML).toBe('');
    await expect(captcha().execute()).resolves.toBe('');
  });

  it('with a key drives the invisible widget and resets it before asking again', async () => {
    const { captcha } = mount('10000000-ffff-ffff-ffff-000000000001');
    expect(widget.props).toMatchObject({ sitekey: '10000000-ffff-ffff-ffff-000000000001', size: 'invisible' });
    widget.execute = async () => ({ response: 'token-1', key: 'k' });
    await expect(captcha().execute()).resolves.toBe('token-1');
    expect(widget.resets).toBe(0);
    widget.execute = async () => ({ response: 'token-2', key: 'k' });
    await expect(captcha().execute()).resolves.toBe('token-2');
    expect(widget.resets).toBe(1);
  });

  it('rejects when the challenge is refused', async () => {
    const { captcha } = mount('key');
    widget.execute = () => Promise.reject(new Error('challenge-closed'));
    await expect(captcha().execute()).rejects.toThrow('challenge-closed');
  });

  it('rejects a run left pending when the script fails, and every later run', async () => {
    const { captcha } = mount('key');
    // Before its script is ready the widget keeps the run waiting, and a load failure never settles it.
    widget.execute = () => new Promise(() => {});
    const run = captcha().execute();
    act(() => widget.props!.onError!('script-error'));
    await expect(run).rejects.toThrow('script-error');
    await expect(captcha().execute()).rejects.toThrow('script-error');
  });
});
