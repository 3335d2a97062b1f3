/*
 * Checks request_log_line. It drops the query and replaces the path segment after
 * encrypted-content or checkout with [key]. It percent-encodes tab, control and non-ASCII bytes,
 * cuts a long target to its first 200 characters plus "...", writes "-" for an empty method or
 * target, and ends with the duration in milliseconds and a newline.
 */
#include "request_log.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

namespace velmor::server {
namespace {

// Only the single segment after the marker is masked, so "/more" is kept. An empty segment after
// "/encrypted-content/" is left as it is.
TEST(RequestLogLineTest, KeepsSecretsOut) {
  using std::chrono::milliseconds;
  const struct {
    std::string method;
    std::string target;
    int status;
    std::string line;
  } cases[] = {
      {"GET", "/mailbox/INBOX", 200, "GET /mailbox/INBOX 200 1.0ms\n"},
      {"GET", "/mailbox/INBOX?token=secret&x=1", 200, "GET /mailbox/INBOX 200 1.0ms\n"},
      {"GET", "/v1/encrypted-content/c2VjcmV0", 410, "GET /v1/encrypted-content/[key] 410 1.0ms\n"},
      {"GET", "/app/encrypted-content/c2VjcmV0/more?x=1", 302, "GET /app/encrypted-content/[key]/more 302 1.0ms\n"},
      {"GET", "/encrypted-content/", 200, "GET /encrypted-content/ 200 1.0ms\n"},
      {"POST", "/checkout/0123abcd/pay", 303, "POST /checkout/[key]/pay 303 1.0ms\n"},
      {"GET", "/a\tb\x01\xff", 200, "GET /a%09b%01%FF 200 1.0ms\n"},
      {"GET", "/" + std::string(300, 'a'), 414, "GET /" + std::string(199, 'a') + "... 414 1.0ms\n"},
      {"", "", 400, "- - 400 1.0ms\n"},
  };
  for (const auto& [method, target, status, line] : cases) {
    EXPECT_EQ(request_log_line(method, target, status, milliseconds(1)), line) << target;
  }
}

}  // namespace
}  // namespace velmor::server
