#pragma once

#include <string>
#include <string_view>

namespace velmor::server {

// The country shown for a session started from this client address. The service has no address
// database: loopback and private addresses are "Local network", all others "Unknown".
std::string client_country(std::string_view address);

}  // namespace velmor::server
