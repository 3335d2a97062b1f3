/*
 * Computes 32-byte digests: SHA-256 through OpenSSL's one-shot EVP_Digest, and Keccak-256 through
 * Crypto++, whose Keccak_256 uses the original Keccak padding rather than SHA3-256. hash_sha256
 * hashes a string's raw bytes and returns 64 lowercase hex digits.
 */
#include "velmor/crypto/digest.h"

#include <cryptopp/keccak.h>
#include <openssl/evp.h>

#include <stdexcept>

#include "velmor/crypto/encoding.h"

namespace velmor::crypto {

Digest256 sha256(std::span<const std::uint8_t> data) {
  Digest256 digest;
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return digest;
}

Digest256 keccak256(std::span<const std::uint8_t> data) {
  CryptoPP::Keccak_256 hash;
  hash.Update(data.data(), data.size());
  Digest256 digest;
  hash.Final(digest.data());
  return digest;
}

std::string hash_sha256(std::string_view text) {
  return to_hex(sha256(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}

}  // namespace velmor::crypto
