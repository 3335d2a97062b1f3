// Password digests at rest. Clients send SHA-256 digests, which are as good as the password, so the
// service stores only an argon2id hash of the digest as a PHC string
// ("$argon2id$v=19$m=19456,t=2,p=1$<16-byte salt>$<hash>").
//
// Thread-safety: free functions. Each hash takes about 19 MiB for its duration; at most four hashes
// (or verifications) run at once, further callers wait for one to end.
#pragma once

#include <string>
#include <string_view>

namespace velmor::server {

struct PasswordHashCost {
  unsigned long long ops = 2;                    // t
  std::size_t memory_bytes = 19u * 1024 * 1024;  // m
};

inline constexpr PasswordHashCost kPasswordHashCost{};

std::string hash_password(std::string_view digest, const PasswordHashCost& cost = kPasswordHashCost);

// Constant-time with respect to the digest; false for a malformed hash.
bool verify_password(const std::string& hash, std::string_view digest);

// True when the hash was made with other parameters than cost, and should be made again.
bool password_needs_rehash(const std::string& hash, const PasswordHashCost& cost = kPasswordHashCost);

}  // namespace velmor::server
