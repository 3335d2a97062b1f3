// Reading the texts of a failed answer: the service puts them in `error` (the recognised ones) and `message`.

function answerField(error: unknown, key: 'error' | 'message' | 'code'): string | undefined {
  if (typeof error !== 'object' || error === null || !('data' in error)) return undefined;
  const data = (error as { data: unknown }).data;
  if (typeof data !== 'object' || data === null) return undefined;
  const text = (data as Record<string, unknown>)[key];
  return typeof text === 'string' ? text : undefined;
}

/** The answer's `error` text, if it has one. */
export function answerError(error: unknown): string | undefined {
  return answerField(error, 'error');
}

/** The answer's `message` text, if it has one. */
export function answerMessage(error: unknown): string | undefined {
  return answerField(error, 'message');
}

/** The answer's `code` (such as "AlreadyExists"), if it has one. */
export function answerCode(error: unknown): string | undefined {
  return answerField(error, 'code');
}
