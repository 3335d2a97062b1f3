#pragma once

#include <cstddef>

#include "velmor/crypto/bytes.h"

namespace velmor::crypto {

// Bytes from the system's cryptographic random source; throws std::runtime_error if it fails.
Bytes random_bytes(std::size_t count);

}  // namespace velmor::crypto
