/*
 * Turns text into a QR code drawn as an SVG image, wrapped in a base64 data URL. libqrencode
 * builds the grid of modules, and each dark module becomes a one-unit square in a single path.
 * libsodium then base64-encodes the finished SVG.
 */
#include "qr_image.h"

#include <qrencode.h>
#include <sodium.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "sodium_init.h"

namespace velmor::server {

namespace {

constexpr int kQuietZone = 4;

// Deleter that lets the unique_ptr below free the QRcode on every return and on any exception.
struct QrFree {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

std::string base64(const std::string& bytes) {
  require_sodium();
  const auto variant = sodium_base64_VARIANT_ORIGINAL;
  std::string out(sodium_base64_encoded_len(bytes.size(), variant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    variant);
  out.pop_back();  // the terminating NUL
  return out;
}

}  // namespace

std::string qr_svg_data_url(std::string_view text) {
  const std::string input(text);
  // Version 0 lets libqrencode pick the size, and 8-bit mode encodes the bytes as given. The call
  // reads a C string, so any bytes after an embedded NUL are not encoded.
  const std::unique_ptr<QRcode, QrFree> code(QRcode_encodeString8bit(input.c_str(), 0, QR_ECLEVEL_M));
  if (!code) throw std::runtime_error("the text does not fit in a QR code");

  const int width = code->width;
  // The view box adds the quiet zone on both sides, so a 21-module code gives a 29-unit square.
  const std::string size = std::to_string(width + 2 * kQuietZone);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + size + " " + size +
                    "\" shape-rendering=\"crispEdges\"><rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>"
                    "<path fill=\"#000\" d=\"";
  for (int y = 0; y < width; ++y) {
    for (int x = 0; x < width; ++x) {
      // The lowest bit of each byte tells whether the module is dark.
      if (code->data[y * width + x] & 1) {
        // A dark module at (x, y) is drawn as a 1×1 square at (x+4, y+4), shifted by the quiet
        // zone.
        svg += "M" + std::to_string(x + kQuietZone) + " " + std::to_string(y + kQuietZone) + "h1v1h-1z";
      }
    }
  }
  svg += "\"/></svg>";
  return "data:image/svg+xml;base64," + base64(svg);
}

}  // namespace velmor::server
