/*
 * Runs sodium_init() once per process and throws whenever that attempt failed.
 */
#include "sodium_init.h"

#include <sodium.h>

#include <stdexcept>

namespace velmor::server {

void require_sodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium failed to initialise");
}

}  // namespace velmor::server
