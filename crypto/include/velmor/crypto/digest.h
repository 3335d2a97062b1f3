#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmor::crypto {

using Digest256 = std::array<std::uint8_t, 32>;

Digest256 sha256(std::span<const std::uint8_t> data);

// Keccak-256 as Ethereum uses it (the original padding, not SHA3-256).
Digest256 keccak256(std::span<const std::uint8_t> data);

// SHA-256 over the UTF-8 bytes of a text, as 64 lowercase hex digits: the password digest.
std::string hash_sha256(std::string_view text);

}  // namespace velmor::crypto
