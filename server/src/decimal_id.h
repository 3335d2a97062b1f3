#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmor::server {

// A row id as the API writes it: decimal digits without a leading zero, so "07" or "7x" name nothing.
std::optional<std::int64_t> parse_decimal_id(std::string_view text);

}  // namespace velmor::server
