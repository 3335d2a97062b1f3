#pragma once

#include <string>
#include <string_view>

namespace velmor::server::testing {

// Sends "GET <target>" byte for byte to 127.0.0.1:port and returns the raw answer (status line and
// headers included). For what an HTTP client library would encode, decode or refuse.
std::string raw_get(int port, std::string_view target);

// The same for any method, with an empty body.
std::string raw_request(int port, std::string_view method, std::string_view target);

// The value of the first header with this name (compared exactly) in a raw answer; "" when absent.
std::string raw_header(std::string_view answer, std::string_view name);

}  // namespace velmor::server::testing
