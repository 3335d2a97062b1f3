// Short addresses over real HTTP: prices, availability, reservation, the local checkout page and the
// Address it creates.
#include <string>

#include <gtest/gtest.h>
#include <velmor/crypto/wallet.h>

#include "iso_time.h"
#include "test_support/api_test.h"
#include "test_support/raw_http.h"

namespace velmor::server::testing {
namespace {

// Each test starts with alice signed up and signed in, and origin_ holds this server's own scheme,
// host and port. reservation() uses origin_ to build return addresses that the server accepts.
class ProductApiTest : public ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    session_ = sign_up_and_in(api(), alice_);
    origin_ = "http://127.0.0.1:" + std::to_string(server_->port());
  }

  // Builds a reserve body that passes every field check; ReservationChecksItsFields overrides one
  // field at a time. The public key is the kPhraseA wallet at index 42, which matches derivePath.
  // Both return addresses are already percent-encoded because the tests compare the server's
  // Location header with these exact strings.
  nlohmann::json reservation(const std::string& username, const std::string& price_id = "short-address-1y") const {
    return {{"name", "Al"},
            {"username", username},
            {"publicKey", crypto::generate_wallet(kPhraseA, 42)->public_key_hex()},
            {"derivePath", 42},
            {"priceId", price_id},
            {"successUrl", origin_ + "/app/mailbox/1/?period=1%20year&address=" + username + "%40velmor.test&"},
            {"cancelUrl", origin_ + "/app/mailbox/1/?object=%7B%7D"}};
  }

  // The checkout's path on this server, from the reservation answer.
  std::string reserve(const std::string& username) {
    const auto answer = api().post("/v1/products/short-aliases/reserve", reservation(username), session_.token);
    EXPECT_EQ(answer.status, 200) << answer.body.dump();
    EXPECT_EQ(answer.body["success"], true);
    // value() with a default gives an empty string when url is missing, so the next check fails
    // the test instead of throwing.
    const std::string url = answer.body.value("url", "");
    EXPECT_TRUE(url.starts_with(origin_ + "/checkout/")) << url;
    return url.substr(origin_.size());
  }

  // The raw answer to pressing a button of the checkout page: the HTTP library would decode Location.
  std::string press(const std::string& checkout, const std::string& button) {
    // The button is the last path segment, "pay" or "cancel". The answer is the raw response text,
    // read here with starts_with and raw_header.
    return raw_request(server_->port(), "POST", checkout + "/" + button);
  }

  SignedIn session_;
  std::string origin_;
};

// The pricing list has exactly two entries, in this order, with their periods as strings. The
// check endpoint answers availability for a valid name and refuses each malformed one with 400
// rather than reporting it unavailable.
TEST_F(ProductApiTest, PricesAndAvailability) {
  const auto prices = api().get("/v1/products/short-aliases/pricing", session_.token);
  ASSERT_EQ(prices.status, 200);
  ASSERT_EQ(prices.body["results"].size(), 2u);
  EXPECT_EQ(prices.body["results"][0]["period"], "365");
  EXPECT_EQ(prices.body["results"][1]["period"], "1095");

  EXPECT_EQ(api().post("/v1/products/short-aliases/check", {{"username", "al"}}, session_.token).body["available"],
            true);
  for (const char* name : {"alice.long", "a..b", "12", ""}) {
    EXPECT_EQ(api().post("/v1/products/short-aliases/check", {{"username", name}}, session_.token).status, 400) << name;
  }
}

// Reserving takes the name before any payment. Paying redirects to successUrl unchanged, adds the
// short address after the account's first one, and gives it a 365-day subscription.
TEST_F(ProductApiTest, PayingCreatesTheShortAddressWithItsSubscription) {
  const auto checkout = reserve("al");
  const auto page = server_->client().Get(checkout);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("al@velmor.test"), std::string::npos);
  EXPECT_EQ(api().post("/v1/products/short-aliases/check", {{"username", "al"}}, session_.token).body["available"],
            false);

  const auto paid = press(checkout, "pay");
  EXPECT_TRUE(paid.starts_with("HTTP/1.1 303 ")) << paid;
  EXPECT_EQ(raw_header(paid, "Location"), reservation("al")["successUrl"]);

  const auto addresses = api().get("/v1/addresses", session_.token).body["results"];
  ASSERT_EQ(addresses.size(), 2u);
  EXPECT_EQ(addresses[1]["address"], "al@velmor.test");
  const std::string ended = addresses[1]["subscription"]["ended"];
  // Only the date part, the first ten characters of the ISO time, is compared, because the
  // server's end time and this one are taken at different moments.
  const auto expected = iso_time(unix_now() + 365 * 24 * 3600);
  EXPECT_EQ(ended.substr(0, 10), expected.substr(0, 10));
  const auto subscriptions = api().get("/v1/products/subscriptions", session_.token).body["results"];
  ASSERT_EQ(subscriptions.size(), 1u);
  EXPECT_EQ(subscriptions[0]["address"], "al@velmor.test");
  EXPECT_EQ(subscriptions[0]["ended"], ended);

  // Paid once: the page and its buttons are closed now, and the name is taken.
  EXPECT_EQ(server_->client().Get(checkout)->status, 410);
  EXPECT_TRUE(press(checkout, "pay").starts_with("HTTP/1.1 409 "));
  EXPECT_EQ(api().post("/v1/products/short-aliases/reserve", reservation("al"), session_.token).code(),
            "AlreadyExists");
}

// A reservation holds the name against other accounts until its checkout is cancelled. Cancelling
// redirects to cancelUrl unchanged, closes the pay button with 409, creates no address and frees
// the name for bob.
TEST_F(ProductApiTest, CancellingReturnsToTheCancelAddressAndFreesTheName) {
  const auto checkout = reserve("al");
  const auto bob = sign_up_and_in(api(), bob_);
  EXPECT_EQ(api().post("/v1/products/short-aliases/reserve", reservation("al"), bob.token).code(), "AlreadyExists");

  const auto cancelled = press(checkout, "cancel");
  EXPECT_TRUE(cancelled.starts_with("HTTP/1.1 303 ")) << cancelled;
  EXPECT_EQ(raw_header(cancelled, "Location"), reservation("al")["cancelUrl"]);
  EXPECT_TRUE(press(checkout, "pay").starts_with("HTTP/1.1 409 "));
  EXPECT_EQ(api().get("/v1/addresses", session_.token).body["results"].size(), 1u);
  EXPECT_EQ(api().post("/v1/products/short-aliases/reserve", reservation("al"), bob.token).status, 200);
  // An unknown checkout id answers 404, whereas a paid one answers 410.
  EXPECT_EQ(server_->client().Get("/checkout/" + std::string(32, '0'))->status, 404);
}

// Each case breaks exactly one field of an otherwise valid body and must be refused with 400. The
// origin-plus-suffix successUrl begins with the same text as origin_ and is still refused, so the
// check is not a bare string prefix.
TEST_F(ProductApiTest, ReservationChecksItsFields) {
  const struct {
    const char* field;
    nlohmann::json value;
  } cases[] = {
      {"username", "alice.long"},
      {"priceId", "free"},
      {"successUrl", "https://elsewhere.example/app"},
      {"cancelUrl", "javascript:alert(1)"},
      {"successUrl", origin_ + ".elsewhere.example/app"},
      {"publicKey", "0x"},
      {"derivePath", -1},
  };
  for (const auto& [field, value] : cases) {
    SCOPED_TRACE(std::string(field) + " " + value.dump());
    auto body = reservation("al");
    body[field] = value;
    EXPECT_EQ(api().post("/v1/products/short-aliases/reserve", body, session_.token).status, 400);
  }
  // A successUrl on the velmor: scheme is accepted even though it is not on this server's origin.
  auto from_host = reservation("al");
  from_host["successUrl"] = "velmor://app/mailbox/1/?period=1%20year";
  EXPECT_EQ(api().post("/v1/products/short-aliases/reserve", from_host, session_.token).status, 200);
}

}  // namespace
}  // namespace velmor::server::testing
