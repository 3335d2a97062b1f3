// The automatic-reply record, device registration, activity and the speech-to-text paths over real HTTP.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/api_test.h"

namespace velmor::server::testing {
namespace {

// Every test starts with Alice signed up and signed in, and session_ holds her token.
class SettingsApiTest : public ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    session_ = sign_up_and_in(api(), alice_);
  }

  SignedIn session_;
};

// A complete record with a time-zone offset, string addresses and an extra vendorField that the
// server is expected to return unchanged.
const nlohmann::json kAutoreply{{"enabled", true},
                                {"start", "2025-03-01T00:00:00.000Z"},
                                {"end", "2025-03-14T23:59:59.999+01:00"},
                                {"addresses", {"1"}},
                                {"subject", "Away"},
                                {"html", "<p>Back soon</p>"},
                                {"vendorField", {{"kept", true}}}};

// Before any PUT the record reads as disabled, with a null end and no addresses. After the PUT it
// reads back equal to kAutoreply, while Bob still gets the default, so the record is kept per
// user.
TEST_F(SettingsApiTest, AutoreplyIsStoredWholeWithUnknownFields) {
  const auto initial = api().get("/v1/autoreplies", session_.token);
  ASSERT_EQ(initial.status, 200);
  EXPECT_EQ(initial.body["enabled"], false);
  EXPECT_EQ(initial.body["end"], nullptr);
  EXPECT_EQ(initial.body["addresses"], nlohmann::json::array());

  ASSERT_EQ(api().put("/v1/autoreplies", kAutoreply, session_.token).status, 200);
  EXPECT_EQ(api().get("/v1/autoreplies", session_.token).body, kAutoreply);
  const auto bob = sign_up_and_in(api(), bob_);
  EXPECT_EQ(api().get("/v1/autoreplies", bob.token).body["enabled"], false);
}

TEST_F(SettingsApiTest, AutoreplyRejectsMalformedKnownFields) {
  // Each case breaks one known field of an otherwise valid record: a wrong type, null where a
  // value is needed, an unparseable or out-of-range timestamp, a date with no time, or addresses
  // given as a string or as numbers.
  const std::vector<std::pair<std::string, nlohmann::json>> cases = {
      {"enabled", "yes"},    {"enabled", nullptr}, {"start", "tomorrow"}, {"start", "2025-13-01T00:00Z"},
      {"end", "2025-03-14"}, {"addresses", "1"},   {"addresses", {1}},    {"subject", nullptr},
      {"html", 5},
  };
  for (const auto& [field, value] : cases) {
    SCOPED_TRACE(field + " = " + value.dump());
    auto record = kAutoreply;
    record[field] = value;
    EXPECT_EQ(api().put("/v1/autoreplies", record, session_.token).status, 400);
  }
  // After every refused PUT the stored record is still the default, so a 400 writes nothing.
  EXPECT_EQ(api().get("/v1/autoreplies", session_.token).body["enabled"], false);
}

TEST_F(SettingsApiTest, DevicesAndActivity) {
  const nlohmann::json device{
      {"deviceId", "visitor-1"}, {"token", "push-token"}, {"platform", "web"}, {"notifications", {{"enabled", true}}}};
  // Registering the same device twice is accepted both times.
  EXPECT_EQ(api().put("/v1/users/devices", device, session_.token).status, 200);
  EXPECT_EQ(api().put("/v1/users/devices", device, session_.token).status, 200);
  // deviceId, token and notifications are each required; dropping any one of them gives 400.
  for (const char* field : {"deviceId", "token", "notifications"}) {
    auto broken = device;
    broken.erase(field);
    EXPECT_EQ(api().put("/v1/users/devices", broken, session_.token).status, 400) << field;
  }
  EXPECT_EQ(api().post("/v1/users/activity", nlohmann::json::object(), session_.token).status, 200);
  // Even a valid device body is refused with "Bearer null", since registering a device needs a
  // session.
  EXPECT_EQ(api().send("PUT", "/v1/users/devices", {{"Authorization", "Bearer null"}}, device.dump()).status, 401);
}

// Both speech-to-text paths answer 501 with the NotImplemented code, sent with no Authorization
// header at all.
TEST_F(SettingsApiTest, SpeechToTextIsNotImplemented) {
  for (const auto& answer :
       {api().send("POST", "/aimlapi/v1/stt/create", {}, "{}"), api().send("GET", "/aimlapi/v1/stt/job-1", {})}) {
    EXPECT_EQ(answer.status, 501);
    EXPECT_EQ(answer.code(), "NotImplemented");
  }
}

}  // namespace
}  // namespace velmor::server::testing
