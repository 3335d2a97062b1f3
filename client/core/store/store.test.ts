import Cookies from 'js-cookie';
import { afterEach, describe, expect, it } from 'vitest';
import { createAppStore } from './store';
import { composerSlice } from './composerSlice';
import { messageSlice } from './messageSlice';
import { resetStore } from './resetStore';
import { settingsSlice } from './settingsSlice';
import { uiSlice } from './uiSlice';
import { userSlice } from './userSlice';
import type { Message } from '../records';

const KEYS = ['velmor-token', 'velmor-phrases', 'velmor-session-id'];

afterEach(() => {
  localStorage.clear();
  for (const key of KEYS) Cookies.remove(key, { path: '/' });
});

describe('persisted session values', () => {
  it('restores each value from its cookie first, then from local storage', () => {
    localStorage.setItem('velmor-token', 'stored-token');
    localStorage.setItem('velmor-phrases', 'stored-phrases');
    document.cookie = 'velmor-phrases="cookie%20phrases"; path=/';
    document.cookie = 'velmor-session-id=; path=/';
    const { user } = createAppStore().getState();
    expect(user).toMatchObject({ token: 'stored-token', phrases: 'cookie phrases', session: null, password: null });
  });

  it('overwrites an existing cookie on sign-in and never creates one', () => {
    document.cookie = 'velmor-token=old; path=/';
    const store = createAppStore();
    store.dispatch(userSlice.actions.setToken('new token;='));
    store.dispatch(userSlice.actions.setPhrases('enc'));
    store.dispatch(userSlice.actions.setSession('s1'));
    expect(Cookies.get('velmor-token')).toBe('new token;=');
    expect(document.cookie).not.toContain('velmor-phrases');
    expect(KEYS.map((key) => localStorage.getItem(key))).toEqual(['new token;=', 'enc', 's1']);
  });

  it('clears the token in the state but keeps it stored when set to empty', () => {
    localStorage.setItem('velmor-token', 'kept');
    const store = createAppStore();
    store.dispatch(userSlice.actions.setToken(''));
    expect(store.getState().user.token).toBe('');
    expect(localStorage.getItem('velmor-token')).toBe('kept');
  });
});

describe('resetStore', () => {
  it('signs out: removes the stored values, the password and open dialogs, and keeps sessions', () => {
    document.cookie = 'velmor-token=t; path=/';
    const store = createAppStore();
    store.dispatch(userSlice.actions.setToken('t'));
    store.dispatch(userSlice.actions.setPhrases('p'));
    store.dispatch(userSlice.actions.setSession('s'));
    store.dispatch(userSlice.actions.setPassword('secret'));
    store.dispatch(userSlice.actions.setIsLoading(true));
    store.dispatch(uiSlice.actions.verifyPassword({ title: 'Verify' }));
    store.dispatch(uiSlice.actions.expiredAddress({ address: 'a@velmor.test', period: 3 }));
    store.dispatch(settingsSlice.actions.setSessions([{ id: 's', userAgent: 'x' }]));
    store.dispatch(messageSlice.actions.setDitection('down'));
    store.dispatch(messageSlice.actions.setSearch('hello'));

    store.dispatch(resetStore());

    const state = store.getState();
    expect(KEYS.map((key) => localStorage.getItem(key))).toEqual([null, null, null]);
    expect(Cookies.get('velmor-token')).toBeUndefined();
    expect(state.user).toMatchObject({ token: null, phrases: null, session: null, password: null, isLoading: true, isDeleted: false });
    expect(Object.values(state.ui.modals).every((entry) => !entry.isOpen)).toBe(true);
    expect(state.ui.modals.password).toMatchObject({ width: 450, title: '' });
    expect(state.ui.notifications.expiredAddress.isOpen).toBe(true);
    expect(state.setting.sessions).toHaveLength(1);
    expect(state.message).toMatchObject({ search: '', direction: 'down' });
  });

  it('marks a deleted account', () => {
    const store = createAppStore();
    store.dispatch(resetStore({ isDeleted: true }));
    expect(store.getState().user.isDeleted).toBe(true);
  });
});

describe('ui dialogs', () => {
  it('replaces the whole entry when opening, and restores initial entries on clean', () => {
    const store = createAppStore();
    store.dispatch(uiSlice.actions.verifyPassword({ title: 'Unlock' }));
    expect(store.getState().ui.modals.password).toEqual({ isOpen: true, title: 'Unlock' });
    store.dispatch(uiSlice.actions.createAddress({ isOpen: false }));
    expect(store.getState().ui.modals.createAddress).toEqual({ isOpen: false });
    store.dispatch(uiSlice.actions.clean());
    expect(store.getState().ui.modals.createAddress).toMatchObject({ isOpen: false, defaultStep: 'type' });
  });
});

describe('composer entries', () => {
  const { createComposer } = composerSlice.actions;

  it('collapses the first open composer when a third opens, and replaces an entry with the same id', () => {
    const store = createAppStore();
    store.dispatch(createComposer({ id: 'a' }));
    store.dispatch(createComposer({ id: 'b' }));
    store.dispatch(createComposer({ id: 'c' }));
    const composers = () => store.getState().composer.composers;
    expect(composers().map((entry) => [entry.id, entry.isCollapsed])).toEqual([
      ['a', true],
      ['b', false],
      ['c', false],
    ]);
    store.dispatch(createComposer({ id: 'a', subject: 'again' }));
    expect(composers().map((entry) => entry.id)).toEqual(['a', 'b', 'c']);
    expect(composers()[0]).toMatchObject({ isCollapsed: false, defaultValues: { subject: 'again' } });
    // b and c were open, so b collapsed
    expect(composers()[1].isCollapsed).toBe(true);
  });

  it('gives an entry without id a new unique id', () => {
    const store = createAppStore();
    store.dispatch(createComposer({}));
    store.dispatch(createComposer({}));
    const [first, second] = store.getState().composer.composers;
    expect(first.id).not.toBe(second.id);
  });
});

describe('message list state', () => {
  const message = (id: number, mailbox: string) => ({ id, mailbox, subject: `m${id}` }) as Message;

  it('matches messages by id and mailbox together', () => {
    const store = createAppStore();
    const { addSelected, removeSelected, setData, removeMessages } = messageSlice.actions;
    store.dispatch(addSelected({ id: 1, mailbox: 'in', thread: 't1' }));
    store.dispatch(addSelected({ id: 2, mailbox: 'in', thread: 't2' }));
    store.dispatch(addSelected({ id: 1, mailbox: 'sent', thread: 't1' }));
    store.dispatch(removeSelected({ id: 1, mailbox: 'in' }));
    expect(store.getState().message.selected.map((entry) => `${entry.mailbox}/${entry.id}`)).toEqual(['in/2', 'sent/1']);

    store.dispatch(setData({ total: 3, results: [message(1, 'in'), message(1, 'sent'), message(2, 'in')] }));
    store.dispatch(removeMessages([{ id: 1, mailbox: 'sent' }]));
    expect(store.getState().message.data.results.map((entry) => `${entry.mailbox}/${entry.id}`)).toEqual(['in/1', 'in/2']);
  });

  it('changes read and star state only on the given messages, by pair', () => {
    const store = createAppStore();
    const { setData, setSeen, setFlagged, toggleSelected, updateMessage } = messageSlice.actions;
    store.dispatch(setData({ total: 3, results: [message(1, 'in'), message(1, 'sent'), message(2, 'in')] }));
    store.dispatch(setSeen({ messages: [{ id: 1, mailbox: 'sent' }], seen: true }));
    store.dispatch(setFlagged({ messages: [{ id: 1, mailbox: 'in' }, { id: 2, mailbox: 'in' }], flagged: true }));
    store.dispatch(updateMessage({ ...message(1, 'sent'), subject: 'edited' }));
    const rows = () => store.getState().message.data.results.map((entry) => [entry.subject, Boolean(entry.seen), Boolean(entry.flagged)]);
    expect(rows()).toEqual([
      ['m1', false, true],
      ['edited', false, false],
      ['m2', false, true],
    ]);

    store.dispatch(toggleSelected({ id: 1, mailbox: 'in', thread: 't' }));
    store.dispatch(toggleSelected({ id: 2, mailbox: 'in', thread: 't' }));
    store.dispatch(toggleSelected({ id: 1, mailbox: 'in', thread: 't' }));
    expect(store.getState().message.selected.map((entry) => entry.id)).toEqual([2]);
  });

  it('appends a page only onto the list it was asked for, without repeats', () => {
    const store = createAppStore();
    const { setData, setSearchData, appendPage } = messageSlice.actions;
    store.dispatch(setData({ total: 4, results: [message(4, 'in'), message(3, 'in')], nextCursor: 'c1' }));
    store.dispatch(appendPage({ cursor: 'c1', page: { total: 4, results: [message(3, 'in'), message(2, 'in')], nextCursor: 'c2' } }));
    // a page for a cursor the list no longer has (it was replaced meanwhile) is dropped
    store.dispatch(appendPage({ cursor: 'c1', page: { total: 4, results: [message(9, 'in')] } }));
    expect(store.getState().message.data).toMatchObject({ nextCursor: 'c2', total: 4 });
    expect(store.getState().message.data.results.map((entry) => entry.id)).toEqual([4, 3, 2]);
    store.dispatch(appendPage({ cursor: 'c2', page: { total: 4, results: [message(1, 'in')] } }));
    expect(store.getState().message.data.nextCursor).toBeUndefined();

    store.dispatch(setSearchData({ data: { total: 0, results: [] }, search: 'a&b' }));
    expect(store.getState().message.listSearch).toBe('a&b');
    store.dispatch(setData({ total: 0, results: [] }));
    expect(store.getState().message.listSearch).toBe('');
  });

  it('narrows a filtered search answer and every page appended to it, until the list is replaced', () => {
    const store = createAppStore();
    const { setData, setSearchData, appendPage } = messageSlice.actions;
    const starred = (id: number) => ({ ...message(id, 'in'), flagged: true });
    const ids = () => store.getState().message.data.results.map((entry) => entry.id);
    const filters = { folders: 'in', emails: 'star', aliases: 'all' } as const;
    store.dispatch(setSearchData({ data: { total: 8, results: [starred(8), message(7, 'in')], nextCursor: 'c1' }, search: 'q', filters }));
    expect(ids()).toEqual([8]);
    store.dispatch(appendPage({ cursor: 'c1', page: { total: 8, results: [message(6, 'in'), starred(5)], nextCursor: 'c2' } }));
    expect(ids()).toEqual([8, 5]);
    // a page with no match moves the cursor on all the same
    store.dispatch(appendPage({ cursor: 'c2', page: { total: 8, results: [message(4, 'in')], nextCursor: 'c3' } }));
    expect(store.getState().message.data.nextCursor).toBe('c3');

    // an unfiltered search and the ordinary list take their pages whole
    store.dispatch(setSearchData({ data: { total: 2, results: [message(2, 'in')], nextCursor: 'd1' }, search: 'q' }));
    store.dispatch(appendPage({ cursor: 'd1', page: { total: 2, results: [message(1, 'in')] } }));
    expect(ids()).toEqual([2, 1]);
    store.dispatch(setSearchData({ data: { total: 1, results: [], nextCursor: 'e1' }, search: 'q', filters }));
    store.dispatch(setData({ total: 1, results: [], nextCursor: 'e2' }));
    store.dispatch(appendPage({ cursor: 'e2', page: { total: 1, results: [message(3, 'in')] } }));
    expect(ids()).toEqual([3]);
  });

  it('keeps direction and the active row on clean', () => {
    const store = createAppStore();
    const { setDitection, setActive, setFilter, setIsLoaded, clean } = messageSlice.actions;
    store.dispatch(setDitection('down'));
    store.dispatch(setActive(7));
    store.dispatch(setFilter('unread'));
    store.dispatch(setIsLoaded(true));
    store.dispatch(clean());
    expect(store.getState().message).toMatchObject({ direction: 'down', active: 7, filter: 'all', isLoaded: false });
  });
});
