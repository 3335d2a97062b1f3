/*
 * Drives ApiRouter directly, without a server, through three routes whose handlers echo their own
 * name and path parameters, so each response shows which route matched and what it decoded.
 * Parameters are percent-decoded after the path is split into segments, so an escaped slash stays
 * inside one parameter. A path matching no template answers 404, and a matching path with an
 * unrouted method answers 405, both as JSON carrying a code field.
 */
#include "api_router.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmor::server {
namespace {

// Answers with the route's name and its parameters, so that a test sees which route ran.
ApiHandler echo(std::string name) {
  // The lambda captures name by value, so the handler keeps working after echo has returned.
  return [name](const Request&, const PathParams& params) {
    nlohmann::json body{{"route", name}, {"params", params}};
    return Response{200, {}, body.dump()};
  };
}

class ApiRouterTest : public ::testing::Test {
 protected:
  ApiRouterTest() {
    router_.add("GET", "/v1/mailboxes", echo("list"));
    router_.add("GET", "/v1/mailboxes/{mailbox}/messages/{id}", echo("message"));
    router_.add("DELETE", "/v1/mailboxes/{mailbox}/messages/{id}", echo("delete"));
  }

  Response call(std::string method, std::string path) const {
    // Only method and path are set; the remaining four Request fields stay empty.
    return router_.handle(Request{std::move(method), std::move(path), {}, {}, {}, {}});
  }

  ApiRouter router_;
};

TEST_F(ApiRouterTest, PicksTheRouteAndDecodesItsParameters) {
  const struct {
    std::string method;
    std::string path;
    nlohmann::json body;
  } cases[] = {
      {"GET", "/v1/mailboxes", {{"route", "list"}, {"params", nlohmann::json::object()}}},
      {"GET", "/v1/mailboxes/INBOX/messages/7",
       {{"route", "message"}, {"params", {{"mailbox", "INBOX"}, {"id", "7"}}}}},
      {"GET", "/v1/mailboxes/Sent%20Mail/messages/7",
       {{"route", "message"}, {"params", {{"mailbox", "Sent Mail"}, {"id", "7"}}}}},
      {"GET", "/v1/mailboxes/a%2Fb/messages/7", {{"route", "message"}, {"params", {{"mailbox", "a/b"}, {"id", "7"}}}}},
      {"DELETE", "/v1/mailboxes/INBOX/messages/7",
       {{"route", "delete"}, {"params", {{"mailbox", "INBOX"}, {"id", "7"}}}}},
  };
  for (const auto& [method, path, body] : cases) {
    SCOPED_TRACE(method + " " + path);
    const auto response = call(method, path);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(nlohmann::json::parse(response.body), body);
  }
}

// A trailing slash, an empty or extra segment, a missing parameter and an invalid escape such as
// %zz all miss every template; only a method absent from a matching template gives 405 instead of
// 404.
TEST_F(ApiRouterTest, AnswersJsonErrorsForUnknownPathsAndMethods) {
  const struct {
    std::string method;
    std::string path;
    int status;
    std::string code;
  } cases[] = {
      {"GET", "/v1/nothing", 404, "NotFound"},
      {"GET", "/v1/mailboxes/", 404, "NotFound"},
      {"GET", "/v1/mailboxes/INBOX/messages", 404, "NotFound"},
      {"GET", "/v1/mailboxes//messages/7", 404, "NotFound"},
      {"GET", "/v1/mailboxes/%zz/messages/7", 404, "NotFound"},
      {"GET", "/v1/mailboxes/INBOX/messages/7/extra", 404, "NotFound"},
      {"POST", "/v1/mailboxes", 405, "MethodNotAllowed"},
      {"PATCH", "/v1/mailboxes/INBOX/messages/7", 405, "MethodNotAllowed"},
  };
  for (const auto& [method, path, status, code] : cases) {
    SCOPED_TRACE(method + " " + path);
    const auto response = call(method, path);
    EXPECT_EQ(response.status, status);
    EXPECT_EQ(nlohmann::json::parse(response.body).at("code"), code);
  }
}

}  // namespace
}  // namespace velmor::server
