/*
 * UTF-8 helpers that measure and trim text the way a browser's JavaScript strings do.
 * is_valid_utf8 is the strict check, and decode_at applies it to a single sequence before reading
 * its code point. utf16_length and utf16_prefix count UTF-16 units from lead bytes alone, so they
 * rely on input that is already valid. trim_whitespace decodes code points inward from both ends
 * and stops at the first one that is not white space or cannot be decoded.
 */
#include "utf8.h"

#include <optional>
#include <utility>

namespace velmor::crypto {
namespace {

bool is_continuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// UTF-16 units of the sequence that starts with this byte (0 for a continuation byte).
std::size_t units_of_lead(std::uint8_t byte) {
  if (is_continuation(byte)) return 0;
  // Lead bytes from 0xF0 start four-byte sequences, which UTF-16 stores as a surrogate pair.
  return byte >= 0xF0 ? 2 : 1;
}

bool is_whitespace(std::uint32_t c) {
  return c == 0x09 || c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x20 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 ||
         c == 0xFEFF;
}

// The code point of a well-formed sequence at `at`, and its length; nothing otherwise.
std::optional<std::pair<std::uint32_t, std::size_t>> decode_at(std::string_view utf8, std::size_t at) {
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size()).subspan(at);
  const std::uint8_t lead = bytes[0];
  // A continuation byte in the lead position falls through to length 4; the validity check on the
  // next line then refuses it.
  const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
  if (length > bytes.size() || !is_valid_utf8(bytes.first(length))) return std::nullopt;
  // The mask keeps the payload bits of the lead: 0x1F for length 2, 0x0F for 3, 0x07 for 4. For
  // "é" (C3 A9), c starts as 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
  std::uint32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
  for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (bytes[k] & 0x3F);
  return std::pair{c, length};
}

}  // namespace

bool is_valid_utf8(std::span<const std::uint8_t> bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t lead = bytes[i];
    std::size_t length = 0;
    std::uint32_t code_point = 0;
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      // minimum rules out overlong forms: C0 80 decodes to 0, which is below 0x80, so it is
      // refused.
      length = 2, code_point = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code_point = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code_point = lead & 0x07, minimum = 0x10000;
    } else {
      return false;
    }
    // A sequence cut off by the end of the input is invalid.
    if (bytes.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if (!is_continuation(bytes[i + k])) return false;
      code_point = (code_point << 6) | (bytes[i + k] & 0x3F);
    }
    if (code_point < minimum || code_point > 0x10FFFF) return false;
    // Code points reserved for UTF-16 surrogates are not allowed in UTF-8.
    if (code_point >= 0xD800 && code_point <= 0xDFFF) return false;
    i += length;
  }
  return true;
}

std::size_t utf16_length(std::string_view utf8) {
  std::size_t units = 0;
  for (const char c : utf8) units += units_of_lead(static_cast<std::uint8_t>(c));
  return units;
}

std::string_view utf16_prefix(std::string_view utf8, std::size_t max_units) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const std::size_t step = units_of_lead(static_cast<std::uint8_t>(utf8[i]));
    // Continuation bytes step 0, so the cut always lands on a lead byte and never splits a
    // sequence. For "a🌍" with max_units 2, 'a' brings the count to 1, and the emoji's step of 2
    // would make 3, so the result is "a".
    if (step > 0 && units + step > max_units) return utf8.substr(0, i);
    units += step;
  }
  return utf8;
}

std::string_view trim_whitespace(std::string_view utf8) {
  while (!utf8.empty()) {
    const auto first = decode_at(utf8, 0);
    if (!first || !is_whitespace(first->first)) break;
    utf8.remove_prefix(first->second);
  }
  while (!utf8.empty()) {
    std::size_t start = utf8.size() - 1;
    while (start > 0 && is_continuation(static_cast<std::uint8_t>(utf8[start]))) --start;
    const auto last = decode_at(utf8, start);
    // If the decoded sequence does not end exactly at the end of the text, the tail is malformed
    // and trimming stops there.
    if (!last || start + last->second != utf8.size() || !is_whitespace(last->first)) break;
    utf8.remove_suffix(last->second);
  }
  return utf8;
}

}  // namespace velmor::crypto
