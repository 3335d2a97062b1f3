#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "velmor/crypto/bytes.h"
#include "velmor/crypto/result.h"

namespace velmor::crypto {

// BIP-39 seed phrases with the English word list.

// A new 12-word phrase from 128 bits of system randomness.
std::string generate_phrase();

// The phrase of the given entropy: 16 to 32 bytes in steps of 4 (std::invalid_argument otherwise).
std::string phrase_from_entropy(std::span<const std::uint8_t> entropy);

// The entropy of a phrase, by these steps: trim white space at both ends; NFKD-normalise and
// split on single spaces (a doubled inner space makes an empty word); the word count must be a
// multiple of 3 and every word in the list; the entropy must be 16 to 32 bytes in steps of 4;
// the checksum bits must equal the leading bits of SHA-256 over the entropy. Fails naming the
// step.
Result<Bytes> phrase_to_entropy(std::string_view phrase);

bool is_valid_phrase(std::string_view phrase);

// The BIP-39 seed: PBKDF2-HMAC-SHA512 over the NFKD phrase with salt "mnemonic" + passphrase,
// 2048 iterations, 64 bytes. Fails only if the text cannot be normalised (it is not UTF-8).
Result<Bytes> phrase_to_seed(std::string_view phrase, std::string_view passphrase = "");

}  // namespace velmor::crypto
