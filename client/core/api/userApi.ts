import { createApi } from '@reduxjs/toolkit/query/react';
import { API_URL } from '../constants';
import type {
  DeviceRegistration,
  PasswordChange,
  Profile,
  ProfileUpdate,
  PublicKeyAnswer,
  SignInAnswer,
  TwoFactorSetupAnswer,
} from '../records';
import { userSlice } from '../store/userSlice';
import { createApiBaseQuery } from './baseQuery';

const { setData, setIsLoading, setIsValidating } = userSlice.actions;

export interface LoginArgs {
  /** The password digest. */
  password: string;
  username: string;
  token2fa?: string;
}

export interface RegisterArgs {
  name: string;
  password: string;
  username: string;
  encryptedSeedPhrase: string;
  publicKey: string;
  captcha: string;
}

function browserTimeZone(): string {
  return Intl.DateTimeFormat().resolvedOptions().timeZone;
}

export const userApi = createApi({
  reducerPath: 'userApi',
  baseQuery: createApiBaseQuery(),
  keepUnusedDataFor: 60,
  endpoints: (build) => ({
    login: build.mutation<SignInAnswer, LoginArgs>({
      query: ({ password, username, token2fa }) => ({
        url: API_URL.AUTH.SIGN_IN,
        method: 'POST',
        body: { password, username: username.toLowerCase(), token2fa },
      }),
    }),
    loginBySeed: build.mutation<SignInAnswer, { signature: string; mainPublicKey: string }>({
      query: (body) => ({ url: API_URL.AUTH.SIGN_IN_SEED, method: 'POST', body }),
    }),
    register: build.mutation<unknown, RegisterArgs>({
      query: (body) => ({ url: API_URL.AUTH.SIGN_UP, method: 'POST', body }),
    }),
    checkUsernameAvailabity: build.mutation<unknown, { username: string }>({
      query: ({ username }) => ({
        url: API_URL.AUTH.CHECK_USERNAME,
        method: 'POST',
        body: { username: username.toLowerCase() },
      }),
    }),
    logout: build.mutation<unknown, string[]>({
      query: (sessions) => ({ url: API_URL.AUTH.POST_LOGOUT, method: 'POST', body: { sessions } }),
      onQueryStarted() {
        sessionStorage.clear();
      },
    }),
    getProfile: build.query<Profile, { isMount?: boolean } | void>({
      query: () => ({ url: API_URL.USER.GET_PROFILE, cache: 'no-cache' }),
      async onQueryStarted(arg, { dispatch, queryFulfilled }) {
        dispatch(arg?.isMount ? setIsLoading(true) : setIsValidating(true));
        try {
          const { data } = await queryFulfilled;
          dispatch(setData({ ...data, timezone: data.timezone || browserTimeZone() }));
          dispatch(setIsLoading(false));
          dispatch(setIsValidating(false));
        } catch (error) {
          console.error('Failed to fetch profile: ', error);
        }
      },
    }),
    updateProfile: build.query<unknown, ProfileUpdate>({
      query: (body) => ({ url: API_URL.USER.PATCH_PROFILE, method: 'PATCH', body }),
    }),
    deleteProdile: build.mutation<unknown, void>({
      query: () => ({ url: API_URL.USER.DELETE_PROFILE, method: 'DELETE' }),
    }),
    changePassword: build.mutation<unknown, PasswordChange>({
      query: (body) => ({ url: API_URL.AUTH.POST_RECOVERY, method: 'POST', body }),
    }),
    delete2fa: build.mutation<unknown, { username: string; signature: string }>({
      query: (body) => ({ url: API_URL.AUTH.DELETE_2FA_TOTP, method: 'DELETE', body }),
    }),
    setup2fa: build.mutation<TwoFactorSetupAnswer, void>({
      query: () => ({ url: API_URL.AUTH.POST_2FA_TOTP, method: 'POST' }),
    }),
    verify2fa: build.mutation<unknown, { token: string }>({
      query: (body) => ({ url: API_URL.AUTH.PUT_2FA_TOTP, method: 'PUT', body }),
    }),
    // A read declared as a mutation so that every lookup reaches the service.
    getPublicKey: build.mutation<PublicKeyAnswer, string>({
      query: (address) => ({ url: API_URL.ALIAS.GET_PUBLIC_KEY(address) }),
    }),
    trackUserActivity: build.query<unknown, void>({
      query: () => ({ url: API_URL.USER.TRACK_ACTIVITY, method: 'POST' }),
    }),
    putDevice: build.query<unknown, DeviceRegistration>({
      query: (body) => ({ url: API_URL.USER.PUT_DEVICE, method: 'PUT', body }),
    }),
    captchaVerify: build.query<unknown, Record<string, unknown>>({
      query: (body) => ({ url: API_URL.AUTH.CAPTCHA_VERIFY, method: 'POST', body }),
    }),
  }),
});
