#pragma once

#include <cstdint>
#include <span>

#include "velmor/crypto/aes_text.h"
#include "velmor/crypto/bytes.h"
#include "velmor/crypto/result.h"

namespace velmor::crypto {

// AES-CBC with PKCS#7 padding. A 32-byte key is AES-256 through OpenSSL; a longer one runs the
// generalised schedule of LongKeyAes. Keys shorter than 32 bytes are not used by this library
// and throw std::invalid_argument.
Bytes aes_cbc_encrypt(std::span<const std::uint8_t> key, const Iv& iv, std::span<const std::uint8_t> plaintext);

// Fails on a ciphertext that is empty or not whole blocks, and on bad padding.
Result<Bytes> aes_cbc_decrypt(std::span<const std::uint8_t> key, const Iv& iv,
                              std::span<const std::uint8_t> ciphertext);

}  // namespace velmor::crypto
