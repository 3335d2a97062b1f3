#pragma once

namespace velmor::server {

// Initialises libsodium once (thread-safe); throws std::runtime_error if it cannot start.
void require_sodium();

}  // namespace velmor::server
