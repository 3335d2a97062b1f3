#pragma once

#include <string>
#include <string_view>

#include "velmor/crypto/result.h"

namespace velmor::crypto {

// Unicode compatibility decomposition (NFKD) of UTF-8 text. Fails on text that is not UTF-8.
Result<std::string> nfkd(std::string_view utf8);

}  // namespace velmor::crypto
