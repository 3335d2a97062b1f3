#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "velmor/crypto/bytes.h"

namespace velmor::crypto {

// Lowercase hex.
std::string to_hex(std::span<const std::uint8_t> bytes);

// Hex digits of either case; nothing for an odd length or any other character.
std::optional<Bytes> from_hex(std::string_view hex);

// Standard base64 with padding.
std::string to_base64(std::span<const std::uint8_t> bytes);

// Standard base64 as browsers read it: white space is skipped and the padding may be left out.
std::optional<Bytes> from_base64(std::string_view text);

// The bytes of a text, and the text of bytes, without any conversion.
Bytes to_bytes(std::string_view text);
std::string to_string(std::span<const std::uint8_t> bytes);

}  // namespace velmor::crypto
