// The web client's files over real HTTP: the page, its entry addresses, assets, and paths that try to
// reach anything outside the client directory.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "test_support/raw_http.h"
#include "test_support/service_test.h"

namespace velmor::server::testing {
namespace {

using ServeClientTest = ServiceTest;

// ASSERT returns from this void function when there is no answer. The page must be exactly kPage,
// carry the kPolicy content security policy, and send headers that forbid caching, sniffing and
// referrers.
void expect_page(const httplib::Result& result) {
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, kPage);
  EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(result->get_header_value("Content-Security-Policy"), kPolicy);
  EXPECT_EQ(result->get_header_value("Cache-Control"), "no-store");
  EXPECT_EQ(result->get_header_value("X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(result->get_header_value("Referrer-Policy"), "no-referrer");
}

// Redirects are followed because /app addresses answer 302 first. Every client route ends on the
// page, and so do index.html, a missing asset and "/v1x", which is outside /v1.
TEST_F(ServeClientTest, AnswersThePageForAppAndClientRoutes) {
  for (const std::string path : {"/app", "/app/mailbox/INBOX?filter=unseen", "/app/", "/", "/mailbox/INBOX",
                                 "/auth/sign-in?next=%2Fmailbox", "/index.html", "/app/index.html", "/assets/",
                                 "/assets/missing-123.js", "/v1x"}) {
    SCOPED_TRACE(path);
    auto http = client();
    http.set_follow_location(true);
    expect_page(http.Get(path));
  }
}

// Dropping "/app" keeps the query and any percent escapes as they are. Leading slashes and
// backslashes in the rest collapse to a single slash, and a tab becomes %09, so Location stays a
// path on this server.
TEST_F(ServeClientTest, AppAddressesRedirectToTheRouteWithoutPrefix) {
  const struct {
    std::string path;
    std::string location;
  } cases[] = {
      {"/app/mailbox/INBOX?filter=unseen&page=2", "/mailbox/INBOX?filter=unseen&page=2"},
      {"/app/encrypted-content/eyJrZXkiOiJ4In0%3D", "/encrypted-content/eyJrZXkiOiJ4In0%3D"},
      {"/app/mailbox/a%2Fb", "/mailbox/a%2Fb"},
      {"/app/", "/"},
      // Must not become protocol-relative addresses of another host.
      {"/app//elsewhere.example/x", "/elsewhere.example/x"},
      {"/app/\\elsewhere.example", "/elsewhere.example"},
      {"/app/\t/elsewhere.example", "/%09/elsewhere.example"},
  };
  // Read raw: the client library would decode the Location header.
  for (const auto& [path, location] : cases) {
    SCOPED_TRACE(path);
    const auto answer = raw_get(server_->port(), path);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 302 ")) << answer;
    EXPECT_EQ(raw_header(answer, "Location"), location);
  }
}

// Files under assets get a year of immutable caching and the favicon gets no-cache. None of them
// carries a content security policy. The /app prefix and a percent-escaped name both reach the
// script file.
TEST_F(ServeClientTest, ServesFilesWithTheirTypeAndCaching) {
  const std::string immutable = "public, max-age=31536000, immutable";
  const struct {
    std::string path;
    std::string body;
    std::string type;
    std::string caching;
  } cases[] = {
      {kScriptPath, kScript, "text/javascript; charset=utf-8", immutable},
      {kStylePath, kStyle, "text/css; charset=utf-8", immutable},
      {"/favicon.ico", kFavicon, "image/x-icon", "no-cache"},
      {std::string("/app") + kScriptPath, kScript, "text/javascript; charset=utf-8", immutable},
      {"/assets/index%2DAb12_xYz.js", kScript, "text/javascript; charset=utf-8", immutable},
  };
  for (const auto& [path, body, type, caching] : cases) {
    SCOPED_TRACE(path);
    const auto result = client().Get(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, body);
    EXPECT_EQ(result->get_header_value("Content-Type"), type);
    EXPECT_EQ(result->get_header_value("Cache-Control"), caching);
    EXPECT_EQ(result->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_FALSE(result->has_header("Content-Security-Policy"));
  }
}

// A HEAD answer has an empty body but the same Content-Length and Content-Type that GET gives.
TEST_F(ServeClientTest, HeadAnswersLikeGetWithoutBody) {
  for (const std::string path : {"/app", kScriptPath}) {
    SCOPED_TRACE(path);
    const auto get = client().Get(path);
    const auto head = client().Head(path);
    ASSERT_TRUE(get);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_TRUE(head->body.empty());
    EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(get->body.size()));
    EXPECT_EQ(head->get_header_value("Content-Type"), get->get_header_value("Content-Type"));
  }
}

// POST, PUT and DELETE on pages and files are each refused with 405, an Allow header of "GET,
// HEAD" and a JSON error code.
TEST_F(ServeClientTest, RefusesWritingMethods) {
  for (const std::string path : {"/app", kScriptPath, "/mailbox/INBOX"}) {
    SCOPED_TRACE(path);
    for (const auto& result : {client().Post(path, "{}", "application/json"), client().Put(path, "x", "text/plain"),
                               client().Delete(path)}) {
      ASSERT_TRUE(result);
      EXPECT_EQ(result->status, 405);
      EXPECT_EQ(result->get_header_value("Allow"), "GET, HEAD");
      EXPECT_EQ(nlohmann::json::parse(result->body).at("code"), "MethodNotAllowed");
    }
  }
}

// Three symlinks inside the client directory point outside it: to secret.txt two levels up, to the
// policy file beside assets, and to the parent directory. No answer may contain kSecret, a "root:"
// line or the policy text.
TEST_F(ServeClientTest, UnsafePathsNeverReachFilesOutside) {
  namespace fs = std::filesystem;
  fs::create_symlink("../../secret.txt", client_dir_ / "assets/leak.js");
  fs::create_symlink("../content-security-policy", client_dir_ / "assets/policy.js");
  fs::create_symlink("..", client_dir_ / "outside");

  // Traversal, encoded, doubly encoded, backslash, null-byte, bad-escape and symlinked paths all
  // end on the page. The /app ones redirect, but never to a Location starting with "//". Very long
  // paths get 414 with a JSON code.
  enum class Outcome { Page, Redirect, TooLong };
  const struct {
    std::string path;
    Outcome outcome;
  } cases[] = {
      {"/../secret.txt", Outcome::Page},
      {"/../../../../etc/passwd", Outcome::Page},
      {"/%2e%2e/secret.txt", Outcome::Page},
      {"/%2e%2e%2fsecret.txt", Outcome::Page},
      {"/assets/..%2f..%2fsecret.txt", Outcome::Page},
      {"/assets/.%2e/.%2e/secret.txt", Outcome::Page},
      {"/%252e%252e/secret.txt", Outcome::Page},
      {"/%2Fetc%2Fpasswd", Outcome::Page},
      {"//etc/passwd", Outcome::Page},
      {"/..\\secret.txt", Outcome::Page},
      {"/..%5csecret.txt", Outcome::Page},
      {"/%00", Outcome::Page},
      {"/index.html%00.js", Outcome::Page},
      {"/favicon.ico%00", Outcome::Page},
      {"/%zz", Outcome::Page},
      {"/content-security-policy", Outcome::Page},
      {"/assets/policy.js", Outcome::Page},
      {"/assets/leak.js", Outcome::Page},
      {"/outside/secret.txt", Outcome::Page},
      {"/app/../secret.txt", Outcome::Redirect},
      {"/app/..%2f..%2fetc%2fpasswd", Outcome::Redirect},
      {"/" + std::string(5000, 'a'), Outcome::TooLong},
      {"/" + std::string(10000, 'a'), Outcome::TooLong},
      {"/app/" + std::string(10000, '.'), Outcome::TooLong},
  };
  for (const auto& [path, outcome] : cases) {
    SCOPED_TRACE(path.substr(0, 80));
    const auto result = client().Get(path);
    ASSERT_TRUE(result) << "no answer";
    EXPECT_EQ(result->body.find(kSecret), std::string::npos);
    EXPECT_EQ(result->body.find("root:"), std::string::npos);
    EXPECT_EQ(result->body.find(kPolicy), std::string::npos);
    switch (outcome) {
      case Outcome::Page:
        expect_page(result);
        break;
      case Outcome::Redirect:
        EXPECT_EQ(result->status, 302);
        EXPECT_FALSE(result->get_header_value("Location").starts_with("//"));
        break;
      case Outcome::TooLong:
        EXPECT_EQ(result->status, 414);
        EXPECT_EQ(nlohmann::json::parse(result->body).at("code"), "UriTooLong");
        break;
    }
  }
  // The server still answers the page after every case above.
  expect_page(client().Get("/app"));
}

// This client directory holds only index.html, so the page gets the built-in policy shown here.
TEST(ServeClientSetupTest, PageGetsTheStrictPolicyWithoutAPolicyFile) {
  const TempDir temp;
  std::filesystem::create_directories(temp.path() / "client");
  std::ofstream(temp.path() / "client/index.html") << kPage;
  const ServerProcess server({"--data-dir", (temp.path() / "data").string(), "--client-dir",
                              (temp.path() / "client").string()});
  const auto result = server.client().Get("/app");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->get_header_value("Content-Security-Policy"),
            "default-src 'self'; script-src 'self'; object-src 'none'; base-uri 'self'; frame-ancestors 'none'");
}

// A missing client directory turns page routes into JSON 404 answers and leaves a note in the
// server log.
TEST(ServeClientSetupTest, WithoutAClientBuildPagesAnswerNotFound) {
  const TempDir temp;
  const ServerProcess server({"--data-dir", (temp.path() / "data").string(), "--client-dir",
                              (temp.path() / "missing").string()});
  for (const std::string path : {"/app", "/mailbox/INBOX"}) {
    SCOPED_TRACE(path);
    const auto result = server.client().Get(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
    EXPECT_EQ(nlohmann::json::parse(result->body).at("code"), "NotFound");
  }
  EXPECT_NE(server.log().find("no web client in"), std::string::npos);
}

}  // namespace
}  // namespace velmor::server::testing
