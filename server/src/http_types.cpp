/*
 * Implements the ASCII case-insensitive ordering behind Headers and the header lookup that depends
 * on it.
 */
#include "http_types.h"

#include <algorithm>

namespace velmor::server {

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Only A-Z fold; other bytes compare as they are, so "Content-Type" and "content-type" are one
// key.
bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return ascii_lower(x) < ascii_lower(y); });
}

std::optional<std::string_view> Request::header(std::string_view name) const {
  const auto found = headers.find(name);
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

}  // namespace velmor::server
