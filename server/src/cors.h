#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "http_types.h"

namespace velmor::server {

// Cross-origin access for the configured origins only (by default the desktop host's own origin). The
// request's Origin is compared exactly and echoed only when it is on the list; credentials are never
// allowed, since the client authenticates with a bearer header.
//
// Thread-safety: immutable after construction.
class CorsPolicy {
 public:
  explicit CorsPolicy(std::vector<std::string> allowed_origins);

  // An OPTIONS request that carries Origin and Access-Control-Request-Method.
  static bool is_preflight(const Request& request);

  // 204 naming the allowed methods and headers for an allowed origin; 403 for any other.
  Response preflight(const Request& request) const;

  // Adds Vary: Origin, and Access-Control-Allow-Origin when the request comes from an allowed origin.
  void apply(const Request& request, Response& response) const;

 private:
  bool allows(std::string_view origin) const;

  std::vector<std::string> allowed_origins_;
};

}  // namespace velmor::server
