/*
 * Sends each request to one of four handlers, chosen by a fixed order of checks, then adds the
 * headers every answer carries. cors_.apply runs last, so it sees the final response whichever
 * handler built it.
 */
#include "router.h"

namespace velmor::server {

namespace {

bool is_api_path(std::string_view path) {
  // "/v1" alone and anything under "/v1/" match; "/v1x" does not.
  return path == "/v1" || path.starts_with("/v1/") || path.starts_with("/aimlapi/");
}

}  // namespace

Router::Router(CorsPolicy cors, ApiRouter api, CheckoutPages checkout, ClientFiles files)
    : cors_(std::move(cors)), api_(std::move(api)), checkout_(std::move(checkout)), files_(std::move(files)) {}

Response Router::handle(const Request& request) const {
  Response response;
  // Preflights are checked first, so a preflight to an API or checkout path is answered by the
  // CORS policy, not by that handler.
  if (CorsPolicy::is_preflight(request)) {
    response = cors_.preflight(request);
  } else if (is_api_path(request.path)) {
    response = api_.handle(request);
    // Set after the handler runs, so it replaces any Cache-Control the API answer already had.
    response.headers["Cache-Control"] = "no-store";
  } else if (CheckoutPages::is_checkout_path(request.path)) {
    response = checkout_.handle(request);
    response.headers["Cache-Control"] = "no-store";
  } else {
    response = files_.serve(request);
  }
  response.headers["X-Content-Type-Options"] = "nosniff";
  response.headers["Referrer-Policy"] = "no-referrer";
  cors_.apply(request, response);
  return response;
}

}  // namespace velmor::server
