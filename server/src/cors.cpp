/*
 * Answers CORS preflights and adds CORS headers to responses, using an exact match against the
 * configured origin list.
 */
#include "cors.h"

#include <algorithm>

#include "json_error.h"

namespace velmor::server {

CorsPolicy::CorsPolicy(std::vector<std::string> allowed_origins) : allowed_origins_(std::move(allowed_origins)) {}

bool CorsPolicy::is_preflight(const Request& request) {
  // Each header only has to be present; an empty value still counts.
  return request.method == "OPTIONS" && request.header("Origin") &&
         request.header("Access-Control-Request-Method");
}

Response CorsPolicy::preflight(const Request& request) const {
  if (!allows(request.header("Origin").value_or(""))) {
    return error_response(status_error(403, "This origin may not call the service"));
  }
  Response response;
  response.status = 204;
  response.headers["Access-Control-Allow-Methods"] = "GET, POST, PUT, PATCH, DELETE";
  response.headers["Access-Control-Allow-Headers"] = "Authorization, Content-Type";
  // Browsers may reuse this preflight answer for 600 seconds.
  response.headers["Access-Control-Max-Age"] = "600";
  return response;
}

void CorsPolicy::apply(const Request& request, Response& response) const {
  // Set even when the origin is refused, so a cache keeps responses for different origins apart.
  response.headers["Vary"] = "Origin";
  const auto origin = request.header("Origin");
  if (origin && allows(*origin)) response.headers["Access-Control-Allow-Origin"] = std::string(*origin);
}

bool CorsPolicy::allows(std::string_view origin) const {
  return std::find(allowed_origins_.begin(), allowed_origins_.end(), origin) != allowed_origins_.end();
}

}  // namespace velmor::server
