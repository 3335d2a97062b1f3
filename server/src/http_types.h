// Requests and responses as the service's handlers see them, independent of the HTTP library.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velmor::server {

// Orders header names without regard to ASCII case, as HTTP compares them.
struct CaseInsensitiveLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

// One value per name: a repeated request header keeps its first value.
using Headers = std::map<std::string, std::string, CaseInsensitiveLess>;

struct Request {
  std::string method;  // "GET", "HEAD", "POST", ...
  std::string path;    // as sent: still percent-encoded, without the query
  std::string query;   // as sent, without the '?'
  Headers headers;
  std::string body;
  std::string remote_address;  // the peer's IP address, e.g. "127.0.0.1"

  std::optional<std::string_view> header(std::string_view name) const;
};

struct Response {
  int status = 200;
  Headers headers;
  std::string body;
};

}  // namespace velmor::server
