import { lazy, Suspense, useState, type MouseEvent, type ReactNode } from 'react';
import type { Slide } from 'yet-another-react-lightbox';
import type { GallerySlides } from './GalleryLightbox';
import { LIGHTBOX_GALLERY } from './messageHtml';
import './lightbox.css';

const GalleryLightbox = lazy(() => import('./GalleryLightbox'));

const GALLERY_LINK = `a[data-lightbox="${LIGHTBOX_GALLERY}"]`;

/** Gallery links under the element, those inside open shadow roots included, in document order. */
function galleryLinks(element: Element): HTMLAnchorElement[] {
  const links: HTMLAnchorElement[] = [];
  const visit = (root: Element | ShadowRoot) => {
    for (const node of Array.from(root.querySelectorAll('*'))) {
      if (node.matches(GALLERY_LINK)) links.push(node as HTMLAnchorElement);
      if (node.shadowRoot) visit(node.shadowRoot);
    }
  };
  visit(element);
  return links;
}

function slideOf(link: HTMLAnchorElement): Slide {
  const src = link.getAttribute('href') ?? '';
  return link.dataset.type === 'pdf' ? { type: 'pdf', src } : { src };
}

/** Opens the gallery links inside it (message images, attachment chips) in one lightbox. */
export function ImageLightbox({ children, className }: { children: ReactNode; className?: string }) {
  const [gallery, setGallery] = useState<GallerySlides | null>(null);

  const onClick = (event: MouseEvent<HTMLDivElement>) => {
    // Clicks inside a shadow root reach React retargeted to its host: the real target is on the path.
    const link = event.nativeEvent
      .composedPath()
      .find((node): node is HTMLAnchorElement => node instanceof HTMLAnchorElement && node.matches(GALLERY_LINK));
    if (!link) return;
    event.preventDefault();
    const links = galleryLinks(event.currentTarget);
    setGallery({ slides: links.map(slideOf), index: Math.max(0, links.indexOf(link)) });
  };

  return (
    <div className={className} onClick={onClick}>
      {children}
      {gallery ? (
        <Suspense fallback={null}>
          <GalleryLightbox gallery={gallery} onClose={() => setGallery(null)} />
        </Suspense>
      ) : null}
    </div>
  );
}
