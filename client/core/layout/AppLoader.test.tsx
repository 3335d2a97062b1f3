import { act, cleanup, render, screen } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '../store/store';
import { userSlice } from '../store/userSlice';
import { AppLoader } from './AppLoader';

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  localStorage.clear();
});

function renderLoader(token: string | null) {
  const store = createAppStore();
  store.dispatch(userSlice.actions.setToken(token));
  render(
    <Provider store={store}>
      <AppLoader />
    </Provider>,
  );
  const bar = () => screen.queryByTestId('app-loader')?.querySelector<HTMLElement>('.app-loader-bar')?.style.width;
  return { store, bar };
}

describe('AppLoader', () => {
  it('goes 600 ms after mount when nothing loads', () => {
    renderLoader('t');
    act(() => vi.advanceTimersByTime(599));
    expect(screen.queryByTestId('app-loader')).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByTestId('app-loader')).toBeNull();
  });

  it('climbs while loading, jumps to full when done, then goes 600 ms later', () => {
    const { store, bar } = renderLoader('t');
    act(() => store.dispatch(userSlice.actions.setIsLoading(true)));
    act(() => vi.advanceTimersByTime(300));
    expect(parseInt(bar()!)).toBeGreaterThan(20);
    act(() => store.dispatch(userSlice.actions.setIsLoading(false)));
    expect(bar()).toBe('100%');
    act(() => vi.advanceTimersByTime(600));
    expect(screen.queryByTestId('app-loader')).toBeNull();
    // once hidden it stays hidden
    act(() => store.dispatch(userSlice.actions.setIsLoading(true)));
    expect(screen.queryByTestId('app-loader')).toBeNull();
  });

  it('still goes when the load ends before the bar has moved (an empty inbox loaded at once)', () => {
    const { store, bar } = renderLoader('t');
    act(() => store.dispatch(userSlice.actions.setIsLoading(true)));
    act(() => store.dispatch(userSlice.actions.setIsLoading(false)));
    expect(bar()).toBe('100%');
    act(() => vi.advanceTimersByTime(600));
    expect(screen.queryByTestId('app-loader')).toBeNull();
  });

  it('gives up 600 ms after reaching full even if loading goes on', () => {
    const { store, bar } = renderLoader('t');
    act(() => store.dispatch(userSlice.actions.setIsLoading(true)));
    act(() => vi.advanceTimersByTime(1000));
    expect(bar()).toBe('100%');
    act(() => vi.advanceTimersByTime(600));
    expect(screen.queryByTestId('app-loader')).toBeNull();
  });

  it('ignores loading flags without a token', () => {
    const { store } = renderLoader(null);
    act(() => store.dispatch(userSlice.actions.setIsLoading(true)));
    act(() => vi.advanceTimersByTime(600));
    expect(screen.queryByTestId('app-loader')).toBeNull();
  });
});
