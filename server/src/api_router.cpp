/*
 * Matches requests against the added routes by splitting both paths into segments and comparing
 * them one by one, decoding "{name}" segments into PathParams. handle tries routes in the order
 * they were added and runs the first whose path and method both match. A path that matches only
 * under other methods answers 405, and no match answers 404.
 */
#include "api_router.h"

#include <optional>

#include "json_error.h"
#include "url_encoding.h"

namespace velmor::server {

namespace {

// "/v1/a/" splits into "v1", "a" and "", so a trailing slash adds an empty segment and the path
// does not match "/v1/a".
std::vector<std::string> split_path(std::string_view path) {
  std::vector<std::string> segments;
  if (path.starts_with('/')) path.remove_prefix(1);
  while (true) {
    const auto slash = path.find('/');
    segments.emplace_back(path.substr(0, slash));
    if (slash == std::string_view::npos) return segments;
    path.remove_prefix(slash + 1);
  }
}

bool is_parameter(std::string_view segment) {
  // "{}" is only 2 characters long, so it is compared as a literal segment.
  return segment.size() > 2 && segment.starts_with('{') && segment.ends_with('}');
}

std::optional<PathParams> match(const std::vector<std::string>& pattern, const std::vector<std::string>& path) {
  if (pattern.size() != path.size()) return std::nullopt;
  PathParams params;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (!is_parameter(pattern[i])) {
      if (pattern[i] != path[i]) return std::nullopt;
      continue;
    }
    auto value = percent_decode(path[i]);
    // A segment that fails to percent-decode, or decodes to nothing, rejects the route.
    if (!value || value->empty()) return std::nullopt;
    params.emplace(pattern[i].substr(1, pattern[i].size() - 2), std::move(*value));
  }
  return params;
}

}  // namespace

void ApiRouter::add(std::string method, std::string_view pattern, ApiHandler handler) {
  routes_.push_back(Route{std::move(method), split_path(pattern), std::move(handler)});
}

Response ApiRouter::handle(const Request& request) const {
  const auto path = split_path(request.path);
  bool path_known = false;
  for (const auto& route : routes_) {
    auto params = match(route.segments, path);
    if (!params) continue;
    if (route.method == request.method) return route.handler(request, *params);
    path_known = true;
  }
  return error_response(status_error(path_known ? 405 : 404));
}

}  // namespace velmor::server
