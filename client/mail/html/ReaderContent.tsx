import { useEffect, useMemo, useState } from 'react';
import type { Attachment, Message } from '../../core/records';
import { useAppSelector } from '../../core/store/store';
import { Tooltip } from '../../kit/Tooltip';
import { ImageLightbox } from './ImageLightbox';
import {
  addDataToImagesFromAttachments,
  addLightboxToHtmlImages,
  addTargetToLinks,
  divideQuotesHtml,
  getCurrentHtml,
} from './messageHtml';
import { ShadowHtml } from './ShadowHtml';

function renderedPart(html: string, attachments: readonly Attachment[]): string {
  return addLightboxToHtmlImages(addTargetToLinks(addDataToImagesFromAttachments(html, attachments)));
}

function MessagePart({ html }: { html: string }) {
  return (
    <ImageLightbox className="reader-content">
      <ShadowHtml html={html} />
    </ImageLightbox>
  );
}

/** The three dots that unfold the quoted part. */
export function BlockquoteButton({ isOpen, onToggle }: { isOpen: boolean; onToggle: () => void }) {
  const tip = isOpen ? 'Hide expanded content' : 'Show expanded content';
  return (
    <Tooltip content={<span className="blockquote-tip">{tip}</span>}>
      <button type="button" className="blockquote-button" aria-label={tip} aria-expanded={isOpen} onClick={onToggle}>
        •••
      </button>
    </Tooltip>
  );
}

/** A message body: decrypted in secure mode, sanitised, its quote folded, images inline and in the lightbox. */
export function ReaderContent({ message }: { message: Message }) {
  const password = useAppSelector((state) => state.user.password);
  const phrases = useAppSelector((state) => state.user.phrases);
  const [body, setBody] = useState<string | null>(null);
  const [isQuoteOpen, setIsQuoteOpen] = useState(false);

  useEffect(() => {
    let isCurrent = true;
    void getCurrentHtml(message, { password, phrases }).then((html) => {
      if (isCurrent) setBody(html);
    });
    return () => {
      isCurrent = false;
    };
  }, [message, password, phrases]);

  const parts = useMemo(() => {
    if (body === null) return null;
    const attachments = message.attachments ?? [];
    const { html, blockquote } = divideQuotesHtml(body);
    return { own: renderedPart(html, attachments), quote: blockquote ? renderedPart(blockquote, attachments) : null };
  }, [body, message.attachments]);

  if (!parts) return null;
  return (
    <div className="reader-body">
      <MessagePart html={parts.own} />
      {parts.quote ? (
        <>
          <BlockquoteButton isOpen={isQuoteOpen} onToggle={() => setIsQuoteOpen((open) => !open)} />
          {isQuoteOpen ? <MessagePart html={parts.quote} /> : null}
        </>
      ) : null}
    </div>
  );
}
