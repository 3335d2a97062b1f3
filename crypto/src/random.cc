/*
 * Fills a buffer of the requested size using OpenSSL's RAND_bytes. It throws when RAND_bytes
 * reports failure.
 */
#include "random.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace velmor::crypto {

Bytes random_bytes(std::size_t count) {
  Bytes bytes(count);
  if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
    throw std::runtime_error("the random source failed");
  }
  return bytes;
}

}  // namespace velmor::crypto
