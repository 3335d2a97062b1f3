#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "velmor/crypto/result.h"

namespace velmor::crypto {

// Both AES text formats write "iv:ciphertext": the 16-byte IV as 32 lowercase hex digits, a
// colon, then AES-CBC with PKCS#7 padding over the UTF-8 text, as lowercase hex. They differ in
// how the key is made. Decryption fails on malformed input, a wrong key (bad padding) and a
// plaintext that is not UTF-8.
//
// Encryption draws a fresh IV and throws std::runtime_error only if OpenSSL or the system's
// random source fails.

using Iv = std::array<std::uint8_t, 16>;

// Key-string format: the key is the UTF-8 bytes of the first 32 characters of key_string, which
// must have that many (std::invalid_argument otherwise). Characters are counted in UTF-16 code
// units, as browsers count them. Used with the 64-digit phrase key, of which only the first 32
// digits count, and with 32-digit message keys.
std::string encrypt_aes256_cbc(std::string_view text, std::string_view key_string);
std::string encrypt_aes256_cbc(std::string_view text, std::string_view key_string, const Iv& iv);
Result<std::string> decrypt_aes256_cbc(std::string_view data, std::string_view key_string);

// Password-key format: the key is the UTF-8 bytes of the password padded with spaces to 32
// characters (counted in UTF-16 code units, as browsers count them). A password whose key comes
// out longer than 32 bytes is not shortened: its key runs the AES key schedule generalised to
// that length, as the other clients of the service do.
std::string encrypt_aes256p(std::string_view text, std::string_view password);
std::string encrypt_aes256p(std::string_view text, std::string_view password, const Iv& iv);
Result<std::string> decrypt_aes256p(std::string_view data, std::string_view password);

}  // namespace velmor::crypto
