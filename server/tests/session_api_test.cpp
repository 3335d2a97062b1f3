// The bearer check, the session list and logout over real HTTP.
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "test_support/api_test.h"

namespace velmor::server::testing {
namespace {

using SessionApiTest = ApiTest;

// Each case sends the same profile request with a different Authorization header; only the token
// exactly as issued passes, so the check is case-sensitive, refuses an extra trailing character
// and accepts no scheme but Bearer.
TEST_F(SessionApiTest, OnlyAValidBearerTokenPasses) {
  const auto session = sign_up_and_in(api(), alice_);
  std::string upper = session.token;
  // Casting to unsigned char before std::toupper keeps the call defined for byte values above 127.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const struct {
    std::string label;
    httplib::Headers headers;
    int status;
  } cases[] = {
      {"no header", {}, 401},
      {"Bearer null", {{"Authorization", "Bearer null"}}, 401},
      {"empty token", {{"Authorization", "Bearer "}}, 401},
      {"unknown token", {{"Authorization", "Bearer " + std::string(64, '0')}}, 401},
      {"other scheme", {{"Authorization", "Basic " + session.token}}, 401},
      {"token in upper case", {{"Authorization", "Bearer " + upper}}, 401},
      {"token with a tail", {{"Authorization", "Bearer " + session.token + "0"}}, 401},
      {"valid token", {{"Authorization", "Bearer " + session.token}}, 200},
  };
  for (const auto& [label, headers, status] : cases) {
    // SCOPED_TRACE attaches the case label to any failure in this iteration, so a failed
    // expectation names the header that broke it.
    SCOPED_TRACE(label);
    const auto answer = api().send("GET", "/v1/users/profile", headers);
    EXPECT_EQ(answer.status, status);
    // Refusals must also carry the Unauthorized code and Cache-Control: no-store; the 200 case
    // checks only the status.
    if (status == 401) {
      EXPECT_EQ(answer.code(), "Unauthorized");
      EXPECT_EQ(answer.headers.find("Cache-Control")->second, "no-store");
    }
  }
}

// The sign-up availability check is public, so malformed or foreign Authorization values,
// including the "Bearer null" sent before sign-in, must not turn it into a 401.
TEST_F(SessionApiTest, PublicEndpointsIgnoreTheAuthorizationHeader) {
  for (const std::string value : {"Bearer null", "Bearer garbage", "Basic abc"}) {
    SCOPED_TRACE(value);
    const auto answer =
        api().send("POST", "/v1/auth/sign-up/check", {{"Authorization", value}}, R"({"username":"someone"})");
    EXPECT_EQ(answer.status, 200);
  }
}

// One sign-up and two sign-ins with different User-Agent headers, so the list must hold exactly
// two sessions, each reporting its own agent.
TEST_F(SessionApiTest, ListsSessionsWithUserAgentActivityAndCountry) {
  ASSERT_EQ(api().post("/v1/auth/sign-up", alice_.sign_up_body()).status, 200);
  const auto desktop = sign_in(api(), alice_, "Desktop agent");
  const auto phone = sign_in(api(), alice_, "Phone agent");
  const auto answer = api().get("/v1/auth/sessions", desktop.token);
  ASSERT_EQ(answer.status, 200);
  ASSERT_EQ(answer.body["sessions"].size(), 2u);
  for (const auto& session : answer.body["sessions"]) {
    // The order of the list is not assumed; each entry is matched to one of the two sign-ins by
    // its id.
    const bool is_desktop = session["id"] == desktop.session_id;
    EXPECT_TRUE(is_desktop || session["id"] == phone.session_id);
    EXPECT_EQ(session["userAgent"], is_desktop ? "Desktop agent" : "Phone agent");
    // Requests come from loopback, which the server reports as "Local network" rather than as a
    // country.
    EXPECT_EQ(session["location"]["country"], "Local network");
    EXPECT_TRUE(session["lastActivity"].get<std::string>().ends_with("Z"));
  }
}

// Alice holds two sessions and Bob holds one; Alice's logout names her second session, Bob's
// session and an id that does not exist.
TEST_F(SessionApiTest, LogoutEndsOnlyTheCallersOwnSessions) {
  const auto alice_one = sign_up_and_in(api(), alice_);
  const auto alice_two = sign_in(api(), alice_);
  const auto bob = sign_up_and_in(api(), bob_);

  const auto answer =
      api().post("/v1/auth/logout", {{"sessions", {alice_two.session_id, bob.session_id, "unknown"}}}, alice_one.token);
  // The request still succeeds: only alice_two ends, and Bob's id and the unknown id are passed
  // over.
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(api().get("/v1/users/profile", alice_two.token).status, 401);
  EXPECT_EQ(api().get("/v1/users/profile", alice_one.token).status, 200);
  EXPECT_EQ(api().get("/v1/users/profile", bob.token).status, 200);
  EXPECT_EQ(api().get("/v1/auth/sessions", alice_one.token).body["sessions"].size(), 1u);

  // Ending the current session signs the caller out.
  ASSERT_EQ(api().post("/v1/auth/logout", {{"sessions", {alice_one.session_id}}}, alice_one.token).status, 200);
  EXPECT_EQ(api().get("/v1/users/profile", alice_one.token).status, 401);
  // The sessions field must be a list of ids; the string "all" is refused with 400.
  EXPECT_EQ(api().post("/v1/auth/logout", {{"sessions", "all"}}, bob.token).status, 400);
}

// Starts the server with --session-lifetime 1 so that a token expires within the 2.1 s wait below.
class ShortSessionTest : public ApiTest {
 protected:
  std::vector<std::string> server_args() const override { return {"--session-lifetime", "1"}; }
};

TEST_F(ShortSessionTest, ExpiredTokensAreRefused) {
  const auto session = sign_up_and_in(api(), alice_);
  // 2100 ms outlives the lifetime of 1 with margin for timing.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_EQ(api().get("/v1/users/profile", session.token).status, 401);
  // Expiry refuses the old token but leaves the account usable: a fresh sign-in still returns 200.
  EXPECT_EQ(api().post("/v1/auth/sign-in", {{"username", "alice"}, {"password", alice_.digest()}}).status, 200);
}

}  // namespace
}  // namespace velmor::server::testing
