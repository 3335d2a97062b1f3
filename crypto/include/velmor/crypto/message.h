#pragma once

#include <string>
#include <string_view>

#include "velmor/crypto/phrase_key.h"
#include "velmor/crypto/result.h"

namespace velmor::crypto {

// Opens an end-to-end encrypted message body: phrase key from the password, the phrase from its
// stored copy, the main key pair, the message key unwrapped from `secret`, then the body
// (key-string format under the message key). Nothing is cached between calls. Fails at the
// first step that fails; readers then show an empty body.
Result<std::string> decrypt_message(std::string_view encrypted_body, std::string_view password,
                                    std::string_view encrypted_phrase, std::string_view secret,
                                    std::string_view salt = kDefaultPhraseSalt);

}  // namespace velmor::crypto
