#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "http_types.h"

namespace velmor::server {

// Values of a route's "{name}" segments, percent-decoded.
using PathParams = std::map<std::string, std::string, std::less<>>;

// Turns a request into an answer; errors are answers too (see json_error.h), never exceptions.
using ApiHandler = std::function<Response(const Request&, const PathParams&)>;

// Routes /v1 requests by method and path pattern, e.g. "/v1/mailboxes/{mailbox}/messages/{id}", where
// "{name}" matches one non-empty path segment. Routes are tried in the order added, so add a literal
// path before a pattern that would also match it. Unknown paths answer 404 JSON; a known path with
// another method answers 405 JSON.
//
// Thread-safety: add() during set-up only; afterwards handle() may run on many threads at once.
class ApiRouter {
 public:
  void add(std::string method, std::string_view pattern, ApiHandler handler);

  Response handle(const Request& request) const;

 private:
  struct Route {
    std::string method;
    std::vector<std::string> segments;
    ApiHandler handler;
  };

  std::vector<Route> routes_;
};

}  // namespace velmor::server
