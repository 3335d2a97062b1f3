#include "password_hash.h"

#include <sodium.h>

#include <semaphore>
#include <stdexcept>

#include "sodium_init.h"

namespace velmor::server {

namespace {

// More hashes at once than cores only share the cores, and multiply the memory: the HTTP layer runs
// a request on every open connection, so sign-ins on many connections would otherwise all hash at once.
constexpr std::ptrdiff_t kHashesAtOnce = 4;
std::counting_semaphore<kHashesAtOnce> hash_slots(kHashesAtOnce);

// Holds one of the slots for its lifetime.
class HashSlot {
 public:
  HashSlot() { hash_slots.acquire(); }
  ~HashSlot() { hash_slots.release(); }

  HashSlot(const HashSlot&) = delete;
  HashSlot& operator=(const HashSlot&) = delete;
};

}  // namespace

std::string hash_password(std::string_view digest, const PasswordHashCost& cost) {
  require_sodium();
  char out[crypto_pwhash_argon2id_STRBYTES];
  const HashSlot slot;
  if (crypto_pwhash_argon2id_str(out, digest.data(), digest.size(), cost.ops, cost.memory_bytes) != 0) {
    throw std::runtime_error("out of memory while hashing a password");
  }
  return out;
}

bool verify_password(const std::string& hash, std::string_view digest) {
  require_sodium();
  const HashSlot slot;
  return crypto_pwhash_argon2id_str_verify(hash.c_str(), digest.data(), digest.size()) == 0;
}

bool password_needs_rehash(const std::string& hash, const PasswordHashCost& cost) {
  require_sodium();
  return crypto_pwhash_argon2id_str_needs_rehash(hash.c_str(), cost.ops, cost.memory_bytes) != 0;
}

}  // namespace velmor::server
