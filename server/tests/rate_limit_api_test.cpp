// 429 answers past the limits per client address and per account, over real HTTP.
#include <string>

#include <gtest/gtest.h>

#include "test_support/api_test.h"

namespace velmor::server::testing {
namespace {

// Starts the server with an auth limit of 3, which allows three sign-up checks per client in the
// next test.
class ClientLimitTest : public ApiTest {
 protected:
  std::vector<std::string> server_args() const override { return {"--auth-limit", "3"}; }
};

// Three sign-up checks pass, and the fourth is refused with a Retry-After of 60 seconds. A sign-in
// right after still reaches the credentials and fails with 401.
TEST_F(ClientLimitTest, EachGroupAllowsItsAttemptsPerClient) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    EXPECT_EQ(api().post("/v1/auth/sign-up/check", {{"username", "someone"}}).status, 200);
  }
  const auto refused = api().post("/v1/auth/sign-up/check", {{"username", "someone"}});
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.code(), "TooManyRequests");
  EXPECT_EQ(refused.headers.find("Retry-After")->second, "60");
  // Other groups keep their own attempts.
  EXPECT_EQ(api().post("/v1/auth/sign-in", {{"username", "someone"}, {"password", alice_.digest()}}).status, 401);
}

// An auth limit of 100 keeps the client limit out of the way, so that only the account lock
// answers 429 in this test.
class AccountLimitTest : public ApiTest {
 protected:
  std::vector<std::string> server_args() const override { return {"--auth-limit", "100"}; }
};

// Ten wrong passwords for alice each fail with 401, and the eleventh is refused with 429. The lock
// follows the name whatever its case, as "ALICE" shows, and it also covers recovery. Bob can still
// sign in.
TEST_F(AccountLimitTest, FailedSignInsLockTheAccountOnly) {
  sign_up_and_in(api(), alice_);
  sign_up_and_in(api(), bob_);
  const nlohmann::json wrong{{"username", "alice"}, {"password", bob_.digest()}};
  for (int attempt = 0; attempt < 10; ++attempt) EXPECT_EQ(api().post("/v1/auth/sign-in", wrong).status, 401);

  EXPECT_EQ(api().post("/v1/auth/sign-in", wrong).status, 429);
  // Even the right password waits now, and so does recovery for the name.
  EXPECT_EQ(api().post("/v1/auth/sign-in", {{"username", "ALICE"}, {"password", alice_.digest()}}).status, 429);
  EXPECT_EQ(api()
                .post("/v1/auth/recovery", {{"username", "alice"},
                                            {"newPassword", alice_.digest()},
                                            {"encryptedSeedPhrase", alice_.encrypted_phrase()},
                                            {"signature", "0x00"}})
                .status,
            429);
  EXPECT_NO_THROW(sign_in(api(), bob_));
}

}  // namespace
}  // namespace velmor::server::testing
