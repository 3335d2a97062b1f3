/*
 * Reads window state from the X server through Xlib, over the connection opened from $DISPLAY in
 * the constructor and closed in the destructor. Memory Xlib hands back is held in unique_ptr with
 * XFree or XDestroyImage deleters, so each early return releases it. windows_titled finds window
 * ids, and the other queries take one of them: size feeds tally_pixels, which grabs the window's
 * image and classifies each pixel through channel. A window lacking size or Motif hints counts as
 * resizable and decorated.
 */
#include "x11_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace velmor::host::testing {
namespace {

// Releases the lists, strings and property data that XQueryTree, XFetchName, XGetClassHint and
// XGetWindowProperty allocate.
struct XFreeDeleter {
  void operator()(void* data) const { XFree(data); }
};
template <typename T>
using XPtr = std::unique_ptr<T, XFreeDeleter>;

struct XImageDeleter {
  void operator()(XImage* image) const { XDestroyImage(image); }
};

// Scales the bits under mask to 0..255. For mask 0xF800: shift is 11, max is 31, so a value of 31
// gives 255 and 16 gives 16*255/31 = 131. A zero mask returns 0 before the shift loop, which would
// otherwise never end.
unsigned channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1UL) == 0) ++shift;
  const unsigned long value = (pixel & mask) >> shift;
  const unsigned long max = mask >> shift;
  return static_cast<unsigned>(value * 255 / max);
}

}  // namespace

// A null Display, when no server is reachable, makes ok() false; the other methods need ok() to be
// true.
X11Display::X11Display() : display_(XOpenDisplay(nullptr)) {}

X11Display::~X11Display() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

std::vector<X11Display::WindowId> X11Display::windows_titled(std::string_view title) const {
  std::vector<WindowId> found;
  Window root_return = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  // Only direct children of the root window are examined; on failure the list is empty.
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root_return, &parent, &children, &count)) return found;
  const XPtr<Window> owned_children(children);
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    // Windows that are not viewable, such as unmapped ones, are skipped, so a closed window stops
    // counting.
    if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    char* name = nullptr;
    if (XFetchName(display_, children[i], &name) && name != nullptr) {
      const XPtr<char> owned_name(name);
      // The whole title must match exactly.
      if (title == name) found.push_back(children[i]);
    }
  }
  return found;
}

X11Display::Size X11Display::size(WindowId window) const {
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, window, &attributes);
  return {attributes.width, attributes.height};
}

std::optional<std::string> X11Display::text_property(WindowId window, const char* name) const {
  if (std::string_view(name) == "WM_CLASS") {
    XClassHint hint;
    if (!XGetClassHint(display_, window, &hint)) return std::nullopt;
    const XPtr<char> instance(hint.res_name);
    const XPtr<char> klass(hint.res_class);
    // Joined with '/', for example an instance and class give "instance/class".
    return std::string(hint.res_name) + "/" + hint.res_class;
  }
  XTextProperty property;
  if (!XGetTextProperty(display_, window, &property, XInternAtom(display_, name, False))) return std::nullopt;
  const XPtr<unsigned char> value(property.value);
  // For 8-bit text, nitems is the byte count, so the value is copied by length and not read up to
  // a terminator.
  return std::string(reinterpret_cast<const char*>(property.value), property.nitems);
}

bool X11Display::resizable(WindowId window) const {
  XSizeHints hints;
  long supplied = 0;
  // A window with no WM_NORMAL_HINTS counts as resizable.
  if (!XGetWMNormalHints(display_, window, &hints, &supplied)) return true;
  // Pinned only when both minimum and maximum sizes are given and are equal in both directions:
  // min and max 1280x720 are pinned, while max 1920x720 is not.
  const bool pinned = (hints.flags & PMinSize) && (hints.flags & PMaxSize) && hints.min_width == hints.max_width &&
                      hints.min_height == hints.max_height;
  return !pinned;
}

bool X11Display::decorated(WindowId window) const {
  const Atom motif_hints = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  // Reads at most 5 long items; a missing property leaves data null and the window counts as
  // decorated.
  if (XGetWindowProperty(display_, window, motif_hints, 0, 5, False, AnyPropertyType, &type, &format, &count,
                         &remaining, &data) != Success ||
      data == nullptr) {
    return true;
  }
  const XPtr<unsigned char> owned(data);
  // flags, functions, decorations, ...: decorations count only when flag 2 is set.
  const auto* fields = reinterpret_cast<const long*>(data);
  // Hints of {2, 0, 0} have the decorations flag set and no decorations, so the result is false;
  // fewer than three fields, or flag 2 clear, gives true.
  return count < 3 || (fields[0] & 2) == 0 || fields[2] != 0;
}

X11Display::PixelTally X11Display::tally_pixels(WindowId window) const {
  const Size window_size = size(window);
  const std::unique_ptr<XImage, XImageDeleter> image(
      XGetImage(display_, window, 0, 0, window_size.width, window_size.height, AllPlanes, ZPixmap));
  PixelTally tally{0, 0, 0};
  if (!image) return tally;
  for (int y = 0; y < window_size.height; ++y) {
    for (int x = 0; x < window_size.width; ++x) {
      const unsigned long pixel = XGetPixel(image.get(), x, y);
      const unsigned red = channel(pixel, image->red_mask);
      const unsigned green = channel(pixel, image->green_mask);
      const unsigned blue = channel(pixel, image->blue_mask);
      ++tally.total;
      // Only exact 255 in all three channels counts, so anti-aliased near-white pixels are not
      // white.
      if (red == 255 && green == 255 && blue == 255) ++tally.white;
      // Weighted brightness 0.3R + 0.6G + 0.1B: black gives 0, which is dark, while mid-grey 128
      // gives (384+768+128)/10 = 128, which is not.
      if ((red * 3 + green * 6 + blue) / 10 < 128) ++tally.dark;
    }
  }
  return tally;
}

void X11Display::request_close(WindowId window) const {
  // Zero-initialised so the unused data fields are sent as zero.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  // Format 32 because data.l carries atom values.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // An empty event mask delivers the message to the client that created the window, which is the
  // host itself.
  XSendEvent(display_, window, False, NoEventMask, &event);
  // Flushed so the request leaves at once, while the caller then waits for the host to exit.
  XFlush(display_);
}

}  // namespace velmor::host::testing
