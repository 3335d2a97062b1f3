#pragma once

#include "api_router.h"
#include "http_types.h"
#include "products.h"

namespace velmor::server {

// The local stand-in for a payment checkout, for paths under /checkout/:
//   GET  /checkout/<id>         the page: the address, its period and price, "Pay" and "Cancel"
//   POST /checkout/<id>/pay     pays and sends the browser (303) to the reservation's successUrl
//   POST /checkout/<id>/cancel  cancels and sends it to the cancelUrl
// The reservation id in the path is the only credential, as with a hosted checkout's address.
//
// Thread-safety: immutable after construction; handle() may run on many threads at once.
class CheckoutPages {
 public:
  explicit CheckoutPages(Products& products);

  static bool is_checkout_path(std::string_view path) { return path.starts_with("/checkout/"); }

  Response handle(const Request& request) const;

 private:
  ApiRouter routes_;
};

}  // namespace velmor::server
