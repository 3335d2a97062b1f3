// Random values for bearer tokens and ids, and the hash under which tokens are stored.
//
// Thread-safety: free functions; the system's random source serves many threads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmor::server {

// bytes random bytes as lowercase hex (twice as many digits).
std::string random_hex(std::size_t bytes);

// SHA-256 of the text as 64 lowercase hex digits.
std::string sha256_hex(std::string_view text);

}  // namespace velmor::server
