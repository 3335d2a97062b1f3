// The gallery viewer itself, loaded only when a picture or document is opened.
import Lightbox, { type Slide } from 'yet-another-react-lightbox';
import Counter from 'yet-another-react-lightbox/plugins/counter';
import Download from 'yet-another-react-lightbox/plugins/download';
import Zoom from 'yet-another-react-lightbox/plugins/zoom';
import 'yet-another-react-lightbox/styles.css';
import 'yet-another-react-lightbox/plugins/counter.css';

interface PdfSlide {
  type: 'pdf';
  src: string;
}

declare module 'yet-another-react-lightbox' {
  interface SlideTypes {
    pdf: PdfSlide;
  }
}

export interface GallerySlides {
  slides: Slide[];
  index: number;
}

export default function GalleryLightbox({ gallery, onClose }: { gallery: GallerySlides; onClose: () => void }) {
  return (
    <Lightbox
      open
      close={onClose}
      slides={gallery.slides}
      index={gallery.index}
      plugins={[Counter, Zoom, Download]}
      counter={{ container: { style: { top: 0, left: 0 } } }}
      toolbar={{ buttons: ['zoom', 'download', 'close'] }}
      render={{
        slide: ({ slide }) =>
          slide.type === 'pdf' ? (
            <iframe className="lightbox-frame" title="Document" sandbox="allow-same-origin" src={slide.src} />
          ) : undefined,
      }}
    />
  );
}
