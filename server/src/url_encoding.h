#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmor::server {

// Decodes each %XX escape once. '+' stays as it is: it means a space only in form bodies.
// nullopt when an escape is malformed ("%", "%4", "%zz").
std::optional<std::string> percent_decode(std::string_view text);

// The percent-decoded value of the first "name=value" pair of a query string (without the '?');
// nullopt when the name is absent or its value is malformed.
std::optional<std::string> query_parameter(std::string_view query, std::string_view name);

// Percent-encodes every byte outside visible ASCII (space, control characters, bytes over 0x7e) and
// leaves the rest, '%' included, as it is.
std::string percent_encode_invisible(std::string_view text);

}  // namespace velmor::server
