// Cross-origin access over real HTTP: only the configured origins are granted, preflights included.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/service_test.h"

namespace velmor::server::testing {
namespace {

// Two allowed origins, each passed with its own --allow-origin flag.
class CorsTest : public ServiceTest {
 protected:
  std::vector<std::string> server_args() const override {
    return {"--allow-origin", "velmor://app", "--allow-origin", "http://localhost:5173"};
  }
};

// Matching is exact: another port, a longer host after the same scheme, and the literal origin
// null are all refused.
const struct {
  std::string origin;
  bool allowed;
} kOrigins[] = {
    {"velmor://app", true},
    {"http://localhost:5173", true},
    {"http://localhost:5174", false},
    {"https://elsewhere.example", false},
    {"velmor://app.elsewhere.example", false},
    {"null", false},
};

// Both an API path and /app carry Vary: Origin whether or not the origin is granted, echo back
// only a granted origin, and never send an allow-credentials header.
TEST_F(CorsTest, GrantsOnlyConfiguredOrigins) {
  for (const auto& [origin, allowed] : kOrigins) {
    for (const std::string path : {"/v1/mailboxes", "/app"}) {
      SCOPED_TRACE(origin + " " + path);
      const auto result = client().Get(path, {{"Origin", origin}});
      ASSERT_TRUE(result);
      EXPECT_EQ(result->get_header_value("Vary"), "Origin");
      EXPECT_EQ(result->get_header_value("Access-Control-Allow-Origin"), allowed ? origin : "");
      EXPECT_FALSE(result->has_header("Access-Control-Allow-Credentials"));
    }
  }
}

// A granted preflight answers 204 listing the allowed methods and headers; any other origin gets
// 403 with no Access-Control-Allow-Origin at all.
TEST_F(CorsTest, AnswersPreflightsOnlyForConfiguredOrigins) {
  for (const auto& [origin, allowed] : kOrigins) {
    SCOPED_TRACE(origin);
    const httplib::Headers preflight{{"Origin", origin},
                                     {"Access-Control-Request-Method", "POST"},
                                     {"Access-Control-Request-Headers", "authorization,content-type"}};
    const auto result = client().Options("/v1/mailboxes", preflight);
    ASSERT_TRUE(result);
    if (allowed) {
      EXPECT_EQ(result->status, 204);
      EXPECT_EQ(result->get_header_value("Access-Control-Allow-Origin"), origin);
      EXPECT_EQ(result->get_header_value("Access-Control-Allow-Methods"), "GET, POST, PUT, PATCH, DELETE");
      EXPECT_EQ(result->get_header_value("Access-Control-Allow-Headers"), "Authorization, Content-Type");
    } else {
      EXPECT_EQ(result->status, 403);
      EXPECT_FALSE(result->has_header("Access-Control-Allow-Origin"));
    }
  }
}

using DefaultCorsTest = ServiceTest;

TEST_F(DefaultCorsTest, GrantsTheDesktopHostOriginByDefault) {
  const auto host = client().Get("/v1/mailboxes", {{"Origin", "velmor://app"}});
  const auto other = client().Get("/v1/mailboxes", {{"Origin", "http://127.0.0.1:8080"}});
  ASSERT_TRUE(host);
  ASSERT_TRUE(other);
  EXPECT_EQ(host->get_header_value("Access-Control-Allow-Origin"), "velmor://app");
  EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
}

}  // namespace
}  // namespace velmor::server::testing
