// Two-factor set-up, sign-in with codes and switch-off over real HTTP. Codes come from oathtool, an
// implementation independent of the server's.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "test_support/api_test.h"

namespace velmor::server::testing {
namespace {

// The code oathtool computes for the base32 secret at `when` ("now", "now + 30 seconds", ...).
std::string oathtool_code(const std::string& secret, const std::string& when) {
  // The secret is base32 and `when` a fixed text of this file, so the command line needs no quoting.
  const std::string command = "oathtool --totp -b -N '" + when + "' " + secret;
  // popen runs the command through the shell; pclose as the deleter waits for oathtool and closes
  // the pipe.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  // A failed popen yields an empty code rather than throwing.
  if (!pipe) return {};
  std::array<char, 32> line{};
  const bool read = std::fgets(line.data(), line.size(), pipe.get()) != nullptr;
  // Only the first six characters are kept, dropping the newline oathtool prints after the code.
  return read ? std::string(line.data(), 6) : std::string();
}

// Each test starts from a fresh server with alice signed up and signed in; session_ holds her
// token for the authenticated calls.
class TwoFactorApiTest : public ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    session_ = sign_up_and_in(api(), alice_);
  }

  // Sets up two-factor and returns the secret.
  std::string set_up() {
    // Posting here issues a new secret but leaves two-factor off until a PUT carries a valid code.
    const auto setup = api().post("/v1/auth/2fa/totp", nlohmann::json::object(), session_.token);
    EXPECT_EQ(setup.status, 200);
    // A missing secret gives an empty string, so later checks fail instead of throwing.
    return setup.body.value("secret", "");
  }

  ApiAnswer sign_in_with(const std::optional<std::string>& code) {
    nlohmann::json body{{"username", "alice"}, {"password", alice_.digest()}};
    // Leaving token2fa out entirely, rather than sending it empty, is what triggers the "required"
    // answer.
    if (code) body["token2fa"] = *code;
    return api().post("/v1/auth/sign-in", body);
  }

  // Reads the profile's required2fa flag, which follows whether two-factor is switched on.
  bool required() { return api().get("/v1/users/profile", session_.token).body["required2fa"]; }

  SignedIn session_;
};

TEST_F(TwoFactorApiTest, SetUpGivesASecretAndAnSvgQrCode) {
  const auto setup = api().post("/v1/auth/2fa/totp", nlohmann::json::object(), session_.token);
  ASSERT_EQ(setup.status, 200);
  EXPECT_TRUE(std::regex_match(setup.body["secret"].get<std::string>(), std::regex("[A-Z2-7]{32}")));
  EXPECT_TRUE(setup.body["qrcode"].get<std::string>().starts_with("data:image/svg+xml;base64,PHN2Zy"));
  // A second set-up issues a different secret.
  EXPECT_NE(set_up(), setup.body["secret"]);
  EXPECT_FALSE(required());
}

TEST_F(TwoFactorApiTest, AVerifiedCodeSwitchesItOnAndSignInThenNeedsACode) {
  const auto secret = set_up();
  // A code from ten minutes ago is far outside the accepted window, so verification fails with 403
  // and two-factor stays off.
  const auto wrong =
      api().put("/v1/auth/2fa/totp", {{"token", oathtool_code(secret, "now - 10 minutes")}}, session_.token);
  EXPECT_EQ(wrong.status, 403);
  EXPECT_EQ(wrong.error(), "Invalid 2fa token");
  EXPECT_FALSE(required());

  ASSERT_EQ(api().put("/v1/auth/2fa/totp", {{"token", oathtool_code(secret, "now")}}, session_.token).status, 200);
  EXPECT_TRUE(required());

  EXPECT_EQ(sign_in_with(std::nullopt).error(), "2fa token is required");
  EXPECT_EQ(sign_in_with(oathtool_code(secret, "now - 10 minutes")).error(), "Invalid 2fa token");
  // A five-digit code counts as invalid, not as missing.
  EXPECT_EQ(sign_in_with("12345").error(), "Invalid 2fa token");
  // The code used for the set-up counts once; the next one is accepted.
  const auto next = oathtool_code(secret, "now + 30 seconds");
  EXPECT_EQ(sign_in_with(next).status, 200);
  // Sending the same code again is refused, so each accepted code works once.
  EXPECT_EQ(sign_in_with(next).error(), "Invalid 2fa token");
  // A wrong password still says so, without asking for the code.
  EXPECT_EQ(api().post("/v1/auth/sign-in", {{"username", "alice"}, {"password", bob_.digest()}}).error(),
            "Incorrect password or username");
}

TEST_F(TwoFactorApiTest, SwitchingOffNeedsTheMainKeysSignatureOfTheUserName) {
  const auto secret = set_up();
  ASSERT_EQ(api().put("/v1/auth/2fa/totp", {{"token", oathtool_code(secret, "now")}}, session_.token).status, 200);

  // Each pair must fail: another user's key, a signature over different text, a name other than
  // the account's, and a malformed signature.
  const struct {
    std::string username;
    std::string signature;
  } refused[] = {
      {"alice", bob_.sign("alice")},
      {"alice", alice_.sign("alice ")},
      {"bob.smith", alice_.sign("bob.smith")},
      {"alice", "0x00"},
  };
  for (const auto& [username, signature] : refused) {
    SCOPED_TRACE(username + " " + signature);
    const auto answer =
        api().del("/v1/auth/2fa/totp", session_.token, {{"username", username}, {"signature", signature}});
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.error(), "Bad signature");
  }
  // The refused attempts leave two-factor on.
  EXPECT_TRUE(required());

  const auto accepted =
      api().del("/v1/auth/2fa/totp", session_.token, {{"username", "alice"}, {"signature", alice_.sign("alice")}});
  EXPECT_EQ(accepted.status, 200);
  EXPECT_FALSE(required());
  // Once it is off, sign-in without a code succeeds again.
  EXPECT_EQ(sign_in_with(std::nullopt).status, 200);
}

TEST_F(TwoFactorApiTest, TheSecretIsNotStoredInTheClear) {
  const auto secret = set_up();
  ASSERT_EQ(api().put("/v1/auth/2fa/totp", {{"token", oathtool_code(secret, "now")}}, session_.token).status, 200);
  // Both the database and its write-ahead log are scanned as raw bytes, since recent writes may
  // still sit only in the log.
  std::ifstream file(data_dir_ / "velmor.sqlite3", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::ifstream wal(data_dir_ / "velmor.sqlite3-wal", std::ios::binary);
  const std::string wal_bytes((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.find(secret), std::string::npos);
  EXPECT_EQ(wal_bytes.find(secret), std::string::npos);
}

}  // namespace
}  // namespace velmor::server::testing
