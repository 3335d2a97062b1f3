import { useLayoutEffect, useRef } from 'react';

const ROOT_STYLE = '<style>a{color:rgb(128,128,255);text-decoration:underline}</style>';

/** Message HTML in its own shadow root: its styles stay in, the page's stay out. */
export function ShadowHtml({ html, className }: { html: string; className?: string }) {
  const host = useRef<HTMLDivElement>(null);

  useLayoutEffect(() => {
    const element = host.current;
    if (!element) return;
    const root = element.shadowRoot ?? element.attachShadow({ mode: 'open' });
    // The text has been sanitised before it gets here.
    root.innerHTML = ROOT_STYLE + html;
  }, [html]);

  // The host contains its layout and paint, so even fixed positioning stays inside its box.
  return <div ref={host} className={['message-body', className].filter(Boolean).join(' ')} data-testid="message-body" />;
}
