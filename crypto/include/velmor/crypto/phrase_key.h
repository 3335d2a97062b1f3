#pragma once

#include <string>
#include <string_view>

#include "velmor/crypto/result.h"

namespace velmor::crypto {

// Salt of the phrase key, shared by every client of the service: stored phrases depend on it,
// so it never changes. It has the form of a bcrypt salt, but only its bytes are used.
inline constexpr std::string_view kDefaultPhraseSalt = "$2a$10$VelmorMailPhraseSalt0u";

// The phrase key of an account password: PBKDF2-HMAC-SHA256 over the password's UTF-8 bytes,
// 1000 iterations, 32 bytes, as 64 lowercase hex digits. Fails only on an internal error.
Result<std::string> derive_key(std::string_view password, std::string_view salt = kDefaultPhraseSalt);

}  // namespace velmor::crypto
