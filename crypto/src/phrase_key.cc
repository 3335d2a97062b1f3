/*
 * Stretches a password with PBKDF2-HMAC-SHA256 (1000 iterations, with the given salt) into a
 * 32-byte key, returned as 64 hex characters.
 */
#include "velmor/crypto/phrase_key.h"

#include <openssl/evp.h>

#include <array>

#include "velmor/crypto/bytes.h"
#include "velmor/crypto/encoding.h"

namespace velmor::crypto {

Result<std::string> derive_key(std::string_view password, std::string_view salt) {
  constexpr int kIterations = 1000;
  Bytes key(32);
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), kIterations,
                        EVP_sha256(), static_cast<int>(key.size()), key.data()) != 1) {
    return Error{"phrase key derivation failed"};
  }
  // The key leaves this function only as hex text.
  return to_hex(key);
}

}  // namespace velmor::crypto
