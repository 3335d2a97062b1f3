#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "velmor/crypto/result.h"

namespace velmor::crypto {

// A point on secp256k1.
class PublicKey {
 public:
  // "0x" and the hex of a SEC1 point: compressed (33 bytes, 02/03), uncompressed (65 bytes, 04)
  // or the bare 64-byte X || Y. Fails for any other form, length or prefix, and for a point
  // that is not on the curve.
  static Result<PublicKey> parse(std::string_view text);

  // The same forms as bytes, without the hex.
  static Result<PublicKey> from_bytes(std::span<const std::uint8_t> sec1);

  const std::array<std::uint8_t, 65>& uncompressed() const { return uncompressed_; }
  std::array<std::uint8_t, 33> compressed() const;

  // "0x" and lowercase hex: 132 or 68 characters.
  std::string uncompressed_hex() const;
  std::string compressed_hex() const;

  bool operator==(const PublicKey&) const = default;

 private:
  explicit PublicKey(const std::array<std::uint8_t, 65>& uncompressed) : uncompressed_(uncompressed) {}
  std::array<std::uint8_t, 65> uncompressed_;
};

}  // namespace velmor::crypto
