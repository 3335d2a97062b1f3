/*
 * Holds a secp256k1 public key, checked to lie on the curve and always stored as 65-byte
 * uncompressed SEC1. Text input must be "0x" plus hex. Byte input may be compressed (33 bytes),
 * uncompressed (65 bytes) or a bare 64-byte X‖Y.
 */
#include "velmor/crypto/public_key.h"

#include <secp256k1.h>

#include <algorithm>

#include "secp256k1_context.h"
#include "velmor/crypto/encoding.h"

namespace velmor::crypto {

Result<PublicKey> PublicKey::parse(std::string_view text) {
  if (!text.starts_with("0x")) return Error{"a public key is \"0x\"-prefixed hex"};
  const std::optional<Bytes> bytes = from_hex(text.substr(2));
  if (!bytes) return Error{"a public key is \"0x\"-prefixed hex"};
  return from_bytes(*bytes);
}

Result<PublicKey> PublicKey::from_bytes(std::span<const std::uint8_t> sec1) {
  Bytes bytes(sec1.begin(), sec1.end());
  // A bare 64-byte X‖Y is given the 0x04 uncompressed prefix before parsing.
  if (bytes.size() == 64) bytes.insert(bytes.begin(), 0x04);
  const bool compressed = bytes.size() == 33 && (bytes[0] == 0x02 || bytes[0] == 0x03);
  const bool uncompressed = bytes.size() == 65 && bytes[0] == 0x04;
  if (!compressed && !uncompressed) return Error{"a public key is a 33-, 64- or 65-byte SEC1 point"};

  secp256k1_pubkey point;
  // libsecp256k1 rejects points that are not on the curve, after the size and prefix checks above
  // have passed.
  if (secp256k1_ec_pubkey_parse(secp256k1_ctx(), &point, bytes.data(), bytes.size()) != 1) {
    return Error{"the public key is not a point on secp256k1"};
  }
  std::array<std::uint8_t, 65> out{};
  std::size_t length = out.size();
  secp256k1_ec_pubkey_serialize(secp256k1_ctx(), out.data(), &length, &point, SECP256K1_EC_UNCOMPRESSED);
  return PublicKey(out);
}

std::array<std::uint8_t, 33> PublicKey::compressed() const {
  std::array<std::uint8_t, 33> out{};
  // The compressed prefix is 0x02 for even Y and 0x03 for odd Y. Byte 64 is the last byte of Y, so
  // its low bit is Y's parity. X is bytes 1 to 32.
  out[0] = (uncompressed_[64] & 1) ? 0x03 : 0x02;
  std::copy(uncompressed_.begin() + 1, uncompressed_.begin() + 33, out.begin() + 1);
  return out;
}

std::string PublicKey::uncompressed_hex() const { return "0x" + to_hex(uncompressed_); }

std::string PublicKey::compressed_hex() const { return "0x" + to_hex(compressed()); }

}  // namespace velmor::crypto
