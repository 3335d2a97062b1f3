// Injected by the desktop host at the start of every page load. Link clicks meant to leave the app
// (a new window, or Ctrl/Shift held) towards another origin go to the system's default handler
// through the host's "open" command instead of navigating the web view.
(() => {
  'use strict';

  const OPEN_PROTOCOLS = new Set(['http:', 'https:', 'mailto:', 'tel:']);
  const bridge = window.webkit.messageHandlers.velmor;
  const Anchor = window.HTMLAnchorElement;

  // The composed path crosses shadow roots, so an anchor inside a component counts.
  function nearestAnchor(event) {
    for (const node of event.composedPath()) {
      if (node instanceof Anchor) return node;
    }
    return null;
  }

  // Opaque origins serialise as "null" but are never the same origin as anything else.
  function isSameOrigin(url) {
    return url.origin !== 'null' && url.origin === window.location.origin;
  }

  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;

    const anchor = nearestAnchor(event);
    if (!anchor || !anchor.hasAttribute('href') || !anchor.href) return;

    if (anchor.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;

    let url;
    try {
      url = new URL(anchor.href, window.location.href);
    } catch {
      return;
    }
    if (isSameOrigin(url) || !OPEN_PROTOCOLS.has(url.protocol)) return;

    event.preventDefault();
    bridge.postMessage({ command: 'open', args: { url: url.href } }).catch((error) => {
      console.error('Velmor Mail could not open the link:', error);
    });
  });
})();
