/*
 * Parses a positive row id written in decimal.
 */
#include "decimal_id.h"

namespace velmor::server {

std::optional<std::int64_t> parse_decimal_id(std::string_view text) {
  // The 18-digit cap keeps value * 10 within int64, and "0" itself is refused.
  if (text.empty() || text.size() > 18 || text.front() == '0') return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace velmor::server
