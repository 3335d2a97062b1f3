// What stands between a route and its handler: the bearer check and the limits per client address.
#pragma once

#include <functional>
#include <string>

#include "api_router.h"
#include "rate_limiter.h"
#include "sessions.h"

namespace velmor::server {

using AccountHandler = std::function<Response(const Request&, const PathParams&, const Caller&)>;

// Runs the handler for a valid bearer token only; 401 otherwise.
ApiHandler signed_in(const Sessions& sessions, AccountHandler handler);

// Runs the handler while the client address has attempts left in the group's bucket; 429 otherwise.
ApiHandler limited(RateLimiter& limiter, RateLimit limit, std::string group, ApiHandler handler);

}  // namespace velmor::server
