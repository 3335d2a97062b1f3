#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Xlib's Display, without pulling Xlib's macros into every test.
struct _XDisplay;

namespace velmor::host::testing {

// What the X server knows about the host's windows, read as a window manager would.
class X11Display {
 public:
  using WindowId = unsigned long;

  // Opens $DISPLAY; ok() is false if there is none.
  X11Display();
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;
  ~X11Display();

  bool ok() const { return display_ != nullptr; }

  // The mapped top-level windows titled `title`.
  std::vector<WindowId> windows_titled(std::string_view title) const;

  struct Size {
    int width;
    int height;
  };
  Size size(WindowId window) const;

  // A text property such as WM_WINDOW_ROLE; WM_CLASS comes back as "instance/class".
  std::optional<std::string> text_property(WindowId window, const char* name) const;

  // False if the size hints pin the window to one size.
  bool resizable(WindowId window) const;

  // False if Motif hints ask the window manager for no decorations.
  bool decorated(WindowId window) const;

  struct PixelTally {
    std::size_t total;
    std::size_t white;  // pure white, a page's background
    std::size_t dark;   // darker than mid-grey, such as text
  };
  // What the window shows now. A window not yet drawn shows neither white nor text.
  PixelTally tally_pixels(WindowId window) const;

  // Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
  void request_close(WindowId window) const;

 private:
  _XDisplay* display_;
};

}  // namespace velmor::host::testing
