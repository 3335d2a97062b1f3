// Addresses, aliases and the public-key lookup over real HTTP, with two accounts for isolation.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <velmor/crypto/wallet.h>

#include "test_support/api_test.h"

namespace velmor::server::testing {
namespace {

// Derivation index passed both to generate_wallet for the alias key and as the derivePath field,
// so the two agree in every body alias_body builds.
constexpr std::uint32_t kAliasIndex = 123456789;

// Every test starts with alice signed up and signed in, and the helpers send her session token, so
// a call made with any other token is the cross-account case.
class AddressApiTest : public ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    alice_session_ = sign_up_and_in(api(), alice_);
  }

  // Builds a create body that passes validation, so a test can break exactly one field; the empty
  // captcha passes because this fixture, like NoCaptchaTest, starts the server without a captcha
  // secret.
  nlohmann::json alias_body(const std::string& username) const {
    return {{"name", "Shop"},
            {"username", username},
            {"publicKey", crypto::generate_wallet(kPhraseA, kAliasIndex)->public_key_hex()},
            {"derivePath", kAliasIndex},
            {"captcha", ""}};
  }

  ApiAnswer create(const std::string& username) {
    return api().post("/v1/addresses", alias_body(username), alice_session_.token);
  }

  // Index 0 of the results is the main address and a single alias follows it at index 1, as the
  // tests below read them.
  nlohmann::json list() { return api().get("/v1/addresses", alice_session_.token).body["results"]; }

  // The address is appended to the query as given, so callers pass '@' already encoded as %40.
  ApiAnswer public_key(const std::string& address) {
    return api().get("/v1/addresses/public-key?address=" + address, alice_session_.token);
  }

  SignedIn alice_session_;
};

TEST_F(AddressApiTest, CreatesUpdatesAndDeletesAliases) {
  const auto created = create("Shop.Alice");
  ASSERT_EQ(created.status, 200) << created.body.dump();
  EXPECT_EQ(created.body["address"], "shop.alice@velmor.test");
  EXPECT_EQ(created.body["active"], true);
  EXPECT_EQ(created.body["main"], false);
  EXPECT_EQ(created.body["note"], nullptr);
  const std::string id = created.body["id"];
  ASSERT_EQ(list().size(), 2u);
  EXPECT_EQ(list()[1], created.body);

  // PATCH changes only the fields sent, and a later patch with note set to null clears the note
  // rather than being ignored.
  const auto updated = api().patch(
      "/v1/addresses/" + id, {{"name", "Shopping"}, {"note", "for shops"}, {"active", false}}, alice_session_.token);
  ASSERT_EQ(updated.status, 200);
  EXPECT_EQ(updated.body["name"], "Shopping");
  EXPECT_EQ(updated.body["note"], "for shops");
  EXPECT_EQ(updated.body["active"], false);
  EXPECT_EQ(api().patch("/v1/addresses/" + id, {{"note", nullptr}}, alice_session_.token).body["note"], nullptr);
  EXPECT_EQ(list()[1]["name"], "Shopping");

  EXPECT_EQ(api().del("/v1/addresses/" + id, alice_session_.token).status, 200);
  EXPECT_EQ(list().size(), 1u);
  EXPECT_EQ(api().del("/v1/addresses/" + id, alice_session_.token).status, 404);
}

// Aliases share one namespace with usernames, compared without regard to case: the alias itself in
// any case, alice's username and bob's all answer 409 AlreadyExists, and the sign-up check also
// sees the alias as taken.
TEST_F(AddressApiTest, TakenNamesAreAlreadyExists) {
  sign_up_and_in(api(), bob_);
  ASSERT_EQ(create("shop.alice").status, 200);
  for (const char* name : {"shop.alice", "SHOP.ALICE", "alice", "bob.smith"}) {
    SCOPED_TRACE(name);
    const auto answer = create(name);
    EXPECT_EQ(answer.status, 409);
    EXPECT_EQ(answer.code(), "AlreadyExists");
  }
  EXPECT_EQ(api().post("/v1/auth/sign-up/check", {{"username", "shop.alice"}}).status, 409);
}

// Each name is refused with 400; the 31-character one is one past the 30 that the name rules
// allow.
TEST_F(AddressApiTest, AliasNamesFollowTheRulesOnTheServerToo) {
  for (const std::string& name :
       std::vector<std::string>{"", "shop", "12345", "shop..alice", ".shop", "shop.", "shop alice", "shöp.alice",
                                "shop+alice", std::string(31, 'a')}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(create(name).status, 400);
  }
  // Each entry overwrites one field of a valid body: a malformed key, a negative index, one past
  // the signed 32-bit maximum, an index sent as a string and an empty name all fail with 400.
  const struct {
    const char* field;
    nlohmann::json value;
  } fields[] = {
      {"publicKey", "0x00"}, {"derivePath", -1}, {"derivePath", 2147483648LL}, {"derivePath", "7"}, {"name", ""}};
  for (const auto& [field, value] : fields) {
    SCOPED_TRACE(std::string(field) + " " + value.dump());
    auto body = alias_body("shop.alice");
    body[field] = value;
    EXPECT_EQ(api().post("/v1/addresses", body, alice_session_.token).status, 400);
  }
  // No refused request created anything, so only the main address is listed.
  EXPECT_EQ(list().size(), 1u);
}

// Ten aliases are allowed and a deleted one still uses its slot: ten creations with the first
// deleted leave nine aliases plus the main address listed, and the eleventh create gets 403.
TEST_F(AddressApiTest, TenFreeAliasesAndDeletedOnesStillCount) {
  for (int i = 0; i < 10; ++i) {
    const auto created = create("alias.number" + std::to_string(i));
    ASSERT_EQ(created.status, 200);
    if (i == 0) {
      ASSERT_EQ(api().del("/v1/addresses/" + created.body["id"].get<std::string>(), alice_session_.token).status, 200);
    }
  }
  const auto refused = create("one.too.many");
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(list().size(), 10u);
}

// The main address and the alias both resolve to alice's main public key, not the alias's derived
// key; lookup ignores case, gives 404 for unknown names, other domains, bare local parts and
// switched-off aliases, 400 for an empty address and 401 without a session.
TEST_F(AddressApiTest, PublicKeyOfEveryAddressIsTheOwnersMainKey) {
  const auto alias_id = create("shop.alice").body["id"].get<std::string>();
  const struct {
    std::string address;
    int status;
  } cases[] = {
      {"alice%40velmor.test", 200},  {"shop.alice%40velmor.test", 200},  {"SHOP.Alice%40VELMOR.test", 200},
      {"nobody%40velmor.test", 404}, {"alice%40elsewhere.example", 404}, {"alice", 404},
  };
  for (const auto& [address, status] : cases) {
    SCOPED_TRACE(address);
    const auto answer = public_key(address);
    EXPECT_EQ(answer.status, status);
    if (status == 200) {
      EXPECT_EQ(answer.body["publicKey"], alice_.public_key());
    }
  }
  EXPECT_EQ(public_key("").status, 400);
  ASSERT_EQ(api().patch("/v1/addresses/" + alias_id, {{"active", false}}, alice_session_.token).status, 200);
  EXPECT_EQ(public_key("shop.alice%40velmor.test").status, 404);
  EXPECT_EQ(api().get("/v1/addresses/public-key?address=alice%40velmor.test").status, 401);
}

TEST_F(AddressApiTest, AnotherAccountsAddressesAnswerNotFound) {
  const auto bob = sign_up_and_in(api(), bob_);
  const auto alias_id = create("shop.alice").body["id"].get<std::string>();
  const auto main_id = list()[0]["id"].get<std::string>();

  for (const auto& id : {alias_id, main_id}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(api().patch("/v1/addresses/" + id, {{"name", "Mallory"}}, bob.token).status, 404);
    EXPECT_EQ(api().del("/v1/addresses/" + id, bob.token).status, 404);
  }
  EXPECT_EQ(api().get("/v1/addresses", bob.token).body["results"].size(), 1u);
  EXPECT_EQ(list()[1]["name"], "Shop");

  // The main address stays: it can neither be switched off nor deleted.
  EXPECT_EQ(api().patch("/v1/addresses/" + main_id, {{"active", false}}, alice_session_.token).status, 400);
  EXPECT_EQ(api().del("/v1/addresses/" + main_id, alice_session_.token).status, 400);
  for (const std::string id : {"0", "01", "x", "99999"}) {
    EXPECT_EQ(api().del("/v1/addresses/" + id, alice_session_.token).status, 404) << id;
  }
}

}  // namespace
}  // namespace velmor::server::testing
