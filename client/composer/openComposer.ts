// Opening a saved draft in a composer window.
import type { Message } from '../core/records';
import { composerSlice } from '../core/store/composerSlice';
import type { AppDispatch } from '../core/store/store';
import { addDataToImagesFromAttachments, divideQuotesHtml, joinedHtml } from '../mail/html/messageHtml';
import { carriedAttachments, type ComposerValues } from './composerValues';

let composerCounter = 0;

/** Composer ids unique for the page's lifetime. */
export function nextComposerId(): string {
  composerCounter += 1;
  return `composer-${composerCounter}`;
}

/** The values a stored draft opens with. */
export function getValuesFromDraft(draft: Message, id: string): ComposerValues {
  const attachments = draft.attachments ?? [];
  const { html, blockquote } = divideQuotesHtml(joinedHtml(draft.html));
  const { id: draftId, attachments: _attachments, html: _html, ...rest } = draft;
  return {
    ...(rest as ComposerValues),
    isShowCc: (draft.cc?.length ?? 0) > 0,
    isShowBcc: (draft.bcc?.length ?? 0) > 0,
    html: addDataToImagesFromAttachments(html, attachments),
    blockquote: blockquote ? addDataToImagesFromAttachments(blockquote, attachments) : '',
    encryption: null,
    id,
    replaceDraftId: draftId,
    mailbox: draft.mailbox,
    attachments: carriedAttachments(attachments),
    to: draft.to ?? [],
    cc: draft.cc ?? [],
    bcc: draft.bcc ?? [],
  };
}

/** Shows a placeholder window at once, then the draft that `fetch` brings; a failed fetch goes to the caller. */
export async function openComposer(
  fetch: () => Promise<Message>,
  dispatch: AppDispatch,
  returnOnly = false,
): Promise<ComposerValues> {
  const id = nextComposerId();
  if (!returnOnly) dispatch(composerSlice.actions.createComposer({ isLoading: true, id }));
  const values = getValuesFromDraft(await fetch(), id);
  if (!returnOnly) dispatch(composerSlice.actions.createComposer(values as Record<string, unknown>));
  return values;
}
