#pragma once

#include <secp256k1.h>

namespace velmor::crypto {

// One context for the whole process, made on first use. libsecp256k1 allows concurrent use of
// a context by every function this library calls.
const secp256k1_context* secp256k1_ctx();

}  // namespace velmor::crypto
