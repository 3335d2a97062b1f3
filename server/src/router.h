#pragma once

#include "api_router.h"
#include "checkout_pages.h"
#include "client_files.h"
#include "cors.h"
#include "http_types.h"

namespace velmor::server {

// The service's entry for every request: CORS preflights first, then /v1/... and the speech-to-text
// paths under /aimlapi/ to the API, /checkout/... to the checkout pages, and everything else to the
// client's files. Adds what every answer carries: nosniff, no referrer, Vary: Origin and the CORS grant;
// API and checkout answers are never cached.
//
// Thread-safety: immutable after construction; handle() may run on many threads at once.
class Router {
 public:
  Router(CorsPolicy cors, ApiRouter api, CheckoutPages checkout, ClientFiles files);

  Response handle(const Request& request) const;

 private:
  CorsPolicy cors_;
  ApiRouter api_;
  CheckoutPages checkout_;
  ClientFiles files_;
};

}  // namespace velmor::server
