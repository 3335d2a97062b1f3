#include "password_hash.h"

#include <sodium.h>

#include <stdexcept>

#include "sodium_init.h"

namespace velmor::server {

std::string hash_password(std::string_view digest, const PasswordHashCost& cost) {
  require_sodium();
  char out[crypto_pwhash_argon2id_STRBYTES];
  if (crypto_pwhash_argon2id_str(out, digest.data(), digest.size(), cost.ops, cost.memory_bytes) != 0) {
    throw std::runtime_error("out of memory while hashing a password");
  }
  return out;
}

bool verify_password(const std::string& hash, std::string_view digest) {
  require_sodium();
  return crypto_pwhash_argon2id_str_verify(hash.c_str(), digest.data(), digest.size()) == 0;
}

bool password_needs_rehash(const std::string& hash, const PasswordHashCost& cost) {
  require_sodium();
  return crypto_pwhash_argon2id_str_needs_rehash(hash.c_str(), cost.ops, cost.memory_bytes) != 0;
}

}  // namespace velmor::server
