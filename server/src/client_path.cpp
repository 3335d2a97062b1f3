/*
 * Turns a URL path into a path relative to the client directory. It walks the segments between
 * slashes, percent-decodes and checks each one, and joins them with '/'.
 */
#include "client_path.h"

#include <algorithm>

#include "url_encoding.h"

namespace velmor::server {

namespace {

bool forbidden_in_segment(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
}

std::optional<std::string> decode_segment(std::string_view raw) {
  auto segment = percent_decode(raw);
  // The check comes after decoding, so "%2e%2e" is rejected like "..".
  if (!segment || segment->empty() || *segment == "." || *segment == "..") return std::nullopt;
  if (std::any_of(segment->begin(), segment->end(), forbidden_in_segment)) return std::nullopt;
  return segment;
}

}  // namespace

std::optional<std::string> client_file_path(std::string_view url_path) {
  if (!url_path.starts_with('/')) return std::nullopt;
  std::string relative;
  std::string_view rest = url_path.substr(1);
  while (true) {
    const auto slash = rest.find('/');
    // With no slash left, substr takes the rest as the last segment, and a trailing slash yields
    // an empty segment, which is refused.
    const auto segment = decode_segment(rest.substr(0, slash));
    if (!segment) return std::nullopt;
    if (!relative.empty()) relative.push_back('/');
    relative += *segment;
    if (slash == std::string_view::npos) return relative;
    rest.remove_prefix(slash + 1);
  }
}

}  // namespace velmor::server
