#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmor::crypto {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::span<const std::uint8_t> bytes);

// The length a browser gives the text: UTF-16 code units. Every byte that starts a sequence
// counts one, a four-byte sequence two.
std::size_t utf16_length(std::string_view utf8);

// The longest prefix that is at most max_units UTF-16 code units long, never splitting a
// sequence.
std::string_view utf16_prefix(std::string_view utf8, std::size_t max_units);

// The text without leading and trailing white space, as browsers' String.prototype.trim sees it:
// ASCII space, tab, line breaks, form feed and vertical tab, no-break space, byte-order mark,
// the Unicode space separators and the line and paragraph separators.
std::string_view trim_whitespace(std::string_view utf8);

}  // namespace velmor::crypto
