// Checks of the formats that clients send, shared by the domain classes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmor::server {

// A password digest: 64 lowercase hex digits.
bool is_password_digest(std::string_view text);

// An encrypted seed phrase: 32 hex digits, ":", then a non-empty multiple of 32 hex digits.
bool is_encrypted_phrase(std::string_view text);

// The compressed "0x" form of a secp256k1 public key in any form the crypto library reads; nullopt
// when it is not a point on the curve.
std::optional<std::string> compressed_public_key(std::string_view text);

// Number of code points of valid UTF-8 text; nullopt when the text is not UTF-8 or has control characters.
std::optional<std::size_t> visible_text_length(std::string_view text);

}  // namespace velmor::server
