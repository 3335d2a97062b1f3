import { createApi } from '@reduxjs/toolkit/query/react';
import { AI_API_URL } from '../constants';
import { createAiApiBaseQuery } from './baseQuery';

/** Speech-to-text: submit a recording, then fetch its text by the generation id. */
export const voiceApi = createApi({
  reducerPath: 'voiceApi',
  baseQuery: createAiApiBaseQuery(),
  keepUnusedDataFor: 60,
  endpoints: (build) => ({
    getText: build.query<unknown, { generationId: string }>({
      query: ({ generationId }) => ({ url: AI_API_URL.VOICE_TO_TEXT.GET_TEXT(generationId) }),
    }),
    sendVoice: build.mutation<unknown, unknown>({
      query: (body) => ({ url: AI_API_URL.VOICE_TO_TEXT.POST_VOICE, method: 'POST', body }),
    }),
  }),
});
