#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "velmor/crypto/aes_text.h"
#include "velmor/crypto/bytes.h"
#include "velmor/crypto/phrase_key.h"
#include "velmor/crypto/public_key.h"
#include "velmor/crypto/result.h"

namespace velmor::crypto {

// An account key pair on secp256k1.
struct KeyPair {
  // The pair of a 32-byte private key; fails if it is not a valid secp256k1 scalar.
  static Result<KeyPair> from_private_key(std::span<const std::uint8_t> private_key);

  Bytes private_key;  // 32 bytes
  PublicKey public_key;

  // "0x" and 64 lowercase hex digits.
  std::string private_key_hex() const;
  // The compressed point as the service stores it: "0x" and 66 lowercase hex digits.
  std::string public_key_hex() const;
};

// The key pair of a phrase: BIP-39 seed (empty passphrase) of the trimmed phrase, BIP-32 along
// m/44'/60'/0'/0/0, then the non-hardened child `index`. Index 0 is the account's main key
// pair; aliases use theirs. Fails when the phrase is not a valid English BIP-39 phrase or index
// is 2^31 or more.
Result<KeyPair> generate_wallet(std::string_view phrase, std::uint32_t index = 0);

// The stored copy of a phrase: encrypt_aes256_cbc(phrase, derive_key(password)).
Result<std::string> encrypt_phrase(std::string_view phrase, std::string_view password,
                                   std::string_view salt = kDefaultPhraseSalt);
Result<std::string> encrypt_phrase(std::string_view phrase, std::string_view password, const Iv& iv,
                                   std::string_view salt = kDefaultPhraseSalt);

// The phrase back from its stored copy. A wrong password fails.
Result<std::string> decrypt_phrase(std::string_view encrypted_phrase, std::string_view password,
                                   std::string_view salt = kDefaultPhraseSalt);

// The local password check: decrypts the stored phrase and derives the main key pair.
// A wrong password fails, at the UTF-8 decoding or at the phrase validation.
Result<KeyPair> get_wallet(std::string_view password, std::string_view encrypted_phrase,
                           std::string_view salt = kDefaultPhraseSalt);

// An alias's child index from a clock reading in milliseconds since the epoch: the 2nd to 10th
// decimal digits read as a number (always below 2^31).
std::uint32_t alias_index(std::uint64_t unix_millis);

// alias_index of the current time.
std::uint32_t alias_index_now();

}  // namespace velmor::crypto
