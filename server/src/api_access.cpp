/*
 * Wraps route handlers in access checks. signed_in turns the Authorization header into a caller
 * before the account handler runs. limited spends one attempt from the bucket keyed by the group
 * and the client address before passing the request on. The wrappers hold references to sessions
 * and the limiter, which must outlive them.
 */
#include "api_access.h"

#include "api_json.h"

namespace velmor::server {

ApiHandler signed_in(const Sessions& sessions, AccountHandler handler) {
  return [&sessions, handler = std::move(handler)](const Request& request, const PathParams& params) {
    const auto caller = sessions.authenticate(request.header("Authorization"));
    if (!caller) return failure_response(caller.failure());
    return handler(request, params, *caller);
  };
}

ApiHandler limited(RateLimiter& limiter, RateLimit limit, std::string group, ApiHandler handler) {
  return [&limiter, limit, group = std::move(group), handler = std::move(handler)](const Request& request,
                                                                                   const PathParams& params) {
    if (!limiter.take(group + " " + request.remote_address, limit)) {
      return failure_response({Fault::kTooMany, "Too many requests", "Too many attempts; try again later"});
    }
    return handler(request, params);
  };
}

}  // namespace velmor::server
