/*
 * Overwrites memory with OPENSSL_cleanse, which compilers do not optimise away, and skips a null
 * pointer or zero size.
 */
#include "velmor/crypto/bytes.h"

#include <openssl/crypto.h>

namespace velmor::crypto {

void secure_wipe(void* data, std::size_t size) {
  if (data != nullptr && size > 0) OPENSSL_cleanse(data, size);
}

void wipe(std::string& text) { secure_wipe(text.data(), text.size()); }

}  // namespace velmor::crypto
