/*
 * Builds one access-log line from method, target, status and duration. The target loses its query,
 * is cut to 200 bytes and is split into segments. Each segment is written back with invisible
 * bytes percent-encoded, except that the segment after an encrypted-content or checkout segment is
 * masked.
 */
#include "request_log.h"

#include <cstdio>

#include "url_encoding.h"

namespace velmor::server {

namespace {

constexpr std::size_t kMaxLoggedPath = 200;

std::string loggable_path(std::string_view target) {
  std::string_view path = target.substr(0, target.find('?'));
  const bool cut = path.size() > kMaxLoggedPath;
  if (cut) path = path.substr(0, kMaxLoggedPath);

  std::string logged;
  bool key_follows = false;
  while (!path.empty()) {
    // Each segment runs from one '/' up to the next: "/checkout/abc/x" gives "/checkout", "/abc"
    // and "/x", and is logged as "/checkout/[key]/x". A bare "/" after "/checkout" is kept, not
    // masked.
    const auto segment = path.substr(0, path.find('/', 1));
    if (key_follows && segment.size() > 1) {
      logged += "/[key]";
    } else {
      logged += percent_encode_invisible(segment);
    }
    key_follows = segment == "/encrypted-content" || segment == "/checkout";
    path.remove_prefix(segment.size());
  }
  if (cut) logged += "...";
  return logged;
}

}  // namespace

std::string request_log_line(std::string_view method, std::string_view target, int status,
                             std::chrono::duration<double, std::milli> duration) {
  std::string line = method.empty() ? "-" : percent_encode_invisible(method);
  line += ' ';
  const auto path = loggable_path(target);
  line += path.empty() ? "-" : path;
  char timing[32];
  // Status and duration, to one decimal place, go into the fixed buffer, e.g. " 200 0.4ms\n".
  std::snprintf(timing, sizeof timing, " %d %.1fms\n", status, duration.count());
  line += timing;
  return line;
}

}  // namespace velmor::server
