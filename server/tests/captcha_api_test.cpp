// Sign-up with a captcha secret configured. The provider cannot be reached from here, so a small
// verification endpoint on loopback stands in for it, answering as the provider does.
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/api_test.h"

namespace velmor::server::testing {
namespace {

// The secret goes into a file the server reads, and the stub provider records every secret it
// receives, so the test can check that exactly this one is forwarded.
constexpr const char* kSecret = "captcha-secret-for-tests";

class CaptchaApiTest : public ApiTest {
 protected:
  void SetUp() override {
    // The stub answers success only for the token solved, in the JSON shape of a siteverify reply.
    provider_.Post("/siteverify", [this](const httplib::Request& request, httplib::Response& response) {
      {
        // The handler runs on the provider thread while the test thread reads secrets_seen_, hence
        // the lock on both sides.
        std::lock_guard lock(mutex_);
        secrets_seen_.push_back(request.get_param_value("secret"));
      }
      const bool solved = request.get_param_value("response") == "solved";
      response.set_content(nlohmann::json{{"success", solved}}.dump(), "application/json");
    });
    // The port and the secret file are set up before ApiTest::SetUp, because server_args reads
    // both.
    provider_port_ = provider_.bind_to_any_port("127.0.0.1");
    provider_thread_ = std::thread([this] { provider_.listen_after_bind(); });
    std::ofstream(temp_.path() / "captcha-secret") << kSecret << "\n";
    ApiTest::SetUp();
  }

  // stop ends listen_after_bind so that join returns; a std::thread still joinable when destroyed
  // would terminate the program.
  void TearDown() override {
    provider_.stop();
    provider_thread_.join();
  }

  std::vector<std::string> server_args() const override {
    return {"--captcha-secret-file", (temp_.path() / "captcha-secret").string(), "--captcha-verify-url",
            "http://127.0.0.1:" + std::to_string(provider_port_) + "/siteverify"};
  }

  httplib::Server provider_;
  int provider_port_ = 0;
  std::thread provider_thread_;
  std::mutex mutex_;
  std::vector<std::string> secrets_seen_;
};

TEST_F(CaptchaApiTest, SignUpNeedsASolvedCaptcha) {
  for (const char* captcha : {"", "unsolved"}) {
    SCOPED_TRACE(captcha);
    auto body = alice_.sign_up_body();
    body["captcha"] = captcha;
    const auto answer = api().post("/v1/auth/sign-up", body);
    EXPECT_EQ(answer.status, 403);
    EXPECT_EQ(answer.error(), "Invalid captcha token");
  }
  auto body = alice_.sign_up_body();
  body["captcha"] = "solved";
  EXPECT_EQ(api().post("/v1/auth/sign-up", body).status, 200);
  EXPECT_EQ(api().post("/v1/auth/captcha/verify", {{"token", "solved"}}).body["success"], true);
  EXPECT_EQ(api().post("/v1/auth/captcha/verify", {{"token", "unsolved"}}).body["success"], false);
  std::lock_guard lock(mutex_);
  // Every forwarded secret must be kSecret; the emptiness check is needed because an empty vector
  // would pass the equality trivially.
  EXPECT_EQ(secrets_seen_, std::vector<std::string>(secrets_seen_.size(), kSecret));
  EXPECT_FALSE(secrets_seen_.empty());
}

using NoCaptchaTest = ApiTest;

// Without a secret, sign-up needs no captcha field and even an empty token verifies.
TEST_F(NoCaptchaTest, WithoutASecretNoCaptchaIsAskedFor) {
  auto body = alice_.sign_up_body();
  body.erase("captcha");
  EXPECT_EQ(api().post("/v1/auth/sign-up", body).status, 200);
  EXPECT_EQ(api().post("/v1/auth/captcha/verify", {{"token", ""}}).body["success"], true);
}

}  // namespace
}  // namespace velmor::server::testing
