#pragma once

#include <string>
#include <string_view>

#include "velmor/crypto/result.h"

namespace velmor::crypto {

// What the link to a password-protected message carries: the content key, the sender's and the
// recipient's address.
struct LinkToken {
  std::string key;
  std::string from;
  std::string to;

  bool operator==(const LinkToken&) const = default;
};

// The link's path segment: base64 of the UTF-8 JSON object {"key", "from", "to"}.
std::string encode_link_token(const LinkToken& token);

// Reads a link's path segment: base64-decodes it, drops everything after the last "}" and parses
// the JSON object. Fails on bad base64, bad JSON or a missing or non-text field.
Result<LinkToken> decipher_key(std::string_view token);

}  // namespace velmor::crypto
