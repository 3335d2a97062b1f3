// The /v1 API over real HTTP: paths without an endpoint answer the JSON error shape.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "test_support/service_test.h"

namespace velmor::server::testing {
namespace {

using ServeApiTest = ServiceTest;

// Every case answers 404 with the same JSON body and with the no-store and nosniff headers,
// whatever the method, OPTIONS included, and even under /v1/folders with a query or an id. The
// requests carry a bearer token of null, and the answer is still not-found rather than an
// authentication error.
TEST_F(ServeApiTest, UnknownEndpointsAnswerNotFoundAsJson) {
  const auto expected = nlohmann::json{{"error", "Not found"}, {"code", "NotFound"}, {"message", "No such endpoint"}};
  const httplib::Headers auth{{"Authorization", "Bearer null"}};
  auto http = client();
  const struct {
    std::string label;
    httplib::Result result;
  } cases[] = {
      {"GET /v1/nope", http.Get("/v1/nope", auth)},
      {"GET /v1", http.Get("/v1", auth)},
      {"GET /v1/folders?search=x", http.Get("/v1/folders?search=x", auth)},
      {"POST /v1/auth/nope", http.Post("/v1/auth/nope", auth, R"({"username":"a"})", "application/json")},
      {"PATCH /v1/folders/1", http.Patch("/v1/folders/1", auth, R"({"path":"x"})", "application/json")},
      {"DELETE /v1/folders/1", http.Delete("/v1/folders/1", auth)},
      {"OPTIONS /v1/nope", http.Options("/v1/nope")},
  };
  for (const auto& [label, result] : cases) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
    EXPECT_EQ(nlohmann::json::parse(result->body), expected);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(result->get_header_value("Cache-Control"), "no-store");
    EXPECT_EQ(result->get_header_value("X-Content-Type-Options"), "nosniff");
  }
}

}  // namespace
}  // namespace velmor::server::testing
