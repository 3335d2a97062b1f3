/*
 * Creates a single secp256k1 context, blinded with fresh random bytes, and shares it with every
 * caller through secp256k1_ctx. Creation or randomisation failure throws std::runtime_error.
 */
#include "secp256k1_context.h"

#include <memory>
#include <stdexcept>

#include "random.h"

namespace velmor::crypto {
namespace {

struct ContextDestroy {
  void operator()(secp256k1_context* context) const { secp256k1_context_destroy(context); }
};
using Context = std::unique_ptr<secp256k1_context, ContextDestroy>;

Context make_context() {
  Context context(secp256k1_context_create(SECP256K1_CONTEXT_NONE));
  if (!context) throw std::runtime_error("cannot create a secp256k1 context");
  // Blinding against side channels in signing and key generation.
  const Bytes seed = random_bytes(32);
  if (secp256k1_context_randomize(context.get(), seed.data()) != 1) {
    throw std::runtime_error("cannot randomise the secp256k1 context");
  }
  return context;
}

}  // namespace

const secp256k1_context* secp256k1_ctx() {
  // A function-local static is initialised once, on first use and safely across threads. If
  // make_context throws, the next call tries again.
  static const Context context = make_context();
  return context.get();
}

}  // namespace velmor::crypto
