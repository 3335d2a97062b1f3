#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace velmor::server {

// One line of the request log, e.g. "GET /mailbox/INBOX 200 0.4ms\n". Built to carry no secret: the query
// is dropped (it may hold tokens), the segment after "encrypted-content" or "checkout" becomes "[key]"
// (a content key or a checkout id), bytes outside visible ASCII are percent-encoded and very long paths
// are cut. Headers and bodies are never logged. An empty method or target is written as "-".
std::string request_log_line(std::string_view method, std::string_view target, int status,
                             std::chrono::duration<double, std::milli> duration);

}  // namespace velmor::server
