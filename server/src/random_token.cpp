/*
 * Hex encodings of random bytes and of SHA-256 digests; both go through libsodium once it is
 * initialized.
 */
#include "random_token.h"

#include <sodium.h>

#include <vector>

#include "sodium_init.h"

namespace velmor::server {

namespace {

std::string to_hex(const unsigned char* data, std::size_t size) {
  // sodium_bin2hex writes a NUL after the 2 × size digits, so room is made for it here and removed
  // below.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), data, size);
  hex.pop_back();
  return hex;
}

}  // namespace

std::string random_hex(std::size_t bytes) {
  require_sodium();
  std::vector<unsigned char> buffer(bytes);
  // Fills the buffer from libsodium's random source; a request for 0 bytes gives an empty string.
  randombytes_buf(buffer.data(), buffer.size());
  return to_hex(buffer.data(), buffer.size());
}

std::string sha256_hex(std::string_view text) {
  require_sodium();
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return to_hex(digest, sizeof digest);
}

}  // namespace velmor::server
