#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmor::server {

// Decodes each %XX escape once. '+' stays as it is: it means a space only in form bodies.
// nullopt when an escape is malformed ("%", "%4", "%zz").
std::optional<std::string> percent_decode(std::string_view text);

// Percent-encodes every byte outside visible ASCII (space, control characters, bytes over 0x7e) and
// leaves the rest, '%' included, as it is.
std::string percent_encode_invisible(std::string_view text);

}  // namespace velmor::server
