#pragma once

#include <string>
#include <string_view>

namespace velmor::server {

// The text as a QR code (error correction M) in an SVG image address:
// "data:image/svg+xml;base64,...". Black modules on white with the standard 4-module quiet zone.
// Throws std::runtime_error when the text does not fit in a QR code.
std::string qr_svg_data_url(std::string_view text);

}  // namespace velmor::server
