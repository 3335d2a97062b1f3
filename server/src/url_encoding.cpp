/*
 * Decodes percent escapes, picks one parameter out of a query string, and escapes bytes outside
 * visible ASCII. query_parameter finds a pair by its raw, undecoded name and passes its value
 * through percent_decode.
 */
#include "url_encoding.h"

#include <algorithm>

namespace velmor::server {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> percent_decode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded.push_back(text[i]);
      continue;
    }
    // Two characters must follow the '%': in "%4" i + 2 equals the size and decoding fails, while
    // "%41" gives 'A'.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hex_value(text[i + 1]);
    const int low = hex_value(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return decoded;
}

std::optional<std::string> query_parameter(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    const auto pair = query.substr(0, query.find('&'));
    const auto equals = pair.find('=');
    if (pair.substr(0, equals) == name) {
      // Only the first pair with that name counts, and a pair with no '=' gives an empty value.
      return percent_decode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
    }
    // The min keeps the last pair, which has no '&' after it, from running past the end.
    query.remove_prefix(std::min(pair.size() + 1, query.size()));
  }
  return std::nullopt;
}

std::string percent_encode_invisible(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Keeps 0x21 to 0x7e, so a space becomes "%20" and byte 0xC3 becomes "%C3".
    if (byte > 0x20 && byte < 0x7f) {
      encoded.push_back(c);
      continue;
    }
    encoded.push_back('%');
    encoded.push_back(kHex[byte >> 4]);
    encoded.push_back(kHex[byte & 0xf]);
  }
  return encoded;
}

}  // namespace velmor::server
