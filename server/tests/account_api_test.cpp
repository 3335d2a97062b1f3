// Accounts over real HTTP: name check, sign-up, both sign-ins, recovery, profile, deletion, restart.
#include <sqlite3.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/api_test.h"

namespace velmor::server::testing {
namespace {

using AccountApiTest = ApiTest;

// Reads the mailbox paths straight from the server's database, read-only and in id order, to check
// what sign-up created. If the database cannot be opened, the list is empty and the handle is
// still closed.
std::vector<std::string> mailbox_paths(const std::filesystem::path& database) {
  sqlite3* db = nullptr;
  std::vector<std::string> paths;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT path FROM mailboxes ORDER BY id", -1, &statement, nullptr);
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
      paths.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return paths;
}

// The name is free before sign-up and taken afterwards in every letter case, both for the check
// and for a real sign-up. Bob's body is used with only the name changed, so the name is the only
// thing that can collide.
TEST_F(AccountApiTest, SignUpTakesTheNameInAnyLetterCase) {
  EXPECT_EQ(api().post("/v1/auth/sign-up/check", {{"username", "alice"}}).status, 200);
  ASSERT_EQ(api().post("/v1/auth/sign-up", alice_.sign_up_body()).status, 200);

  for (const char* name : {"alice", "ALICE", "Alice"}) {
    SCOPED_TRACE(name);
    const auto check = api().post("/v1/auth/sign-up/check", {{"username", name}});
    EXPECT_EQ(check.status, 409);
    EXPECT_EQ(check.code(), "AlreadyExists");
    auto body = bob_.sign_up_body();
    body["username"] = name;
    EXPECT_EQ(api().post("/v1/auth/sign-up", body).status, 409);
  }
}

// Sign-up alone yields one main address on the test mail domain and five mailboxes, read in
// creation order from the database.
TEST_F(AccountApiTest, SignUpCreatesTheMainAddressAndMailboxes) {
  const auto session = sign_up_and_in(api(), alice_);
  const auto addresses = api().get("/v1/addresses", session.token);
  ASSERT_EQ(addresses.status, 200);
  ASSERT_EQ(addresses.body["results"].size(), 1u);
  EXPECT_EQ(addresses.body["results"][0]["address"], "alice@velmor.test");
  EXPECT_EQ(addresses.body["results"][0]["main"], true);
  EXPECT_EQ(mailbox_paths(data_dir_ / "velmor.sqlite3"),
            (std::vector<std::string>{"INBOX", "Sent Mail", "Drafts", "Trash", "Junk"}));
}

// Each case changes one field of an otherwise valid body, so a 400 shows that this field alone is
// refused. The cases cover names of 4 and 31 letters, dots at an end or doubled, a space or an
// underscore, a missing or empty or numeric value, a readable password instead of a digest, a
// phrase that is not encrypted, and malformed keys.
TEST_F(AccountApiTest, SignUpRejectsMalformedFields) {
  const struct {
    const char* field;
    nlohmann::json value;
  } cases[] = {
      {"username", "abcd"},
      {"username", std::string(31, 'a')},
      {"username", "al..ice"},
      {"username", ".alice"},
      {"username", "alice."},
      {"username", "al ice"},
      {"username", "alice_b"},
      {"username", nullptr},
      {"name", ""},
      {"name", 42},
      {"password", "Alice-passw0rd"},
      {"password", std::string(64, 'G')},
      {"encryptedSeedPhrase", "not:encrypted"},
      {"encryptedSeedPhrase", nullptr},
      {"publicKey", "0x1234"},
      {"publicKey", "0x02" + std::string(64, '0')},
  };
  for (const auto& [field, value] : cases) {
    SCOPED_TRACE(std::string(field) + " = " + value.dump());
    auto body = alice_.sign_up_body();
    body[field] = value;
    const auto answer = api().post("/v1/auth/sign-up", body);
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.code(), "BadRequest");
  }
  // The name is still free, so none of the refused bodies created an account.
  EXPECT_EQ(api().post("/v1/auth/sign-up/check", {{"username", "alice"}}).status, 200);
}

TEST_F(AccountApiTest, PasswordSignIn) {
  ASSERT_EQ(api().post("/v1/auth/sign-up", alice_.sign_up_body()).status, 200);
  // Names match in any letter case. A wrong digest and an unknown name give the same 401 and the
  // same text, so the answer does not tell which one was wrong.
  const struct {
    std::string username;
    std::string digest;
    int status;
  } cases[] = {
      {"alice", alice_.digest(), 200},
      {"ALICE", alice_.digest(), 200},
      {"alice", bob_.digest(), 401},
      {"nobody.here", alice_.digest(), 401},
  };
  for (const auto& [username, digest, status] : cases) {
    SCOPED_TRACE(username);
    const auto answer = api().post("/v1/auth/sign-in", {{"username", username}, {"password", digest}});
    EXPECT_EQ(answer.status, status);
    if (status == 200) {
      // A successful sign-in returns a 64-character access token and a 32-character session id,
      // and the token opens the profile.
      EXPECT_EQ(answer.body["accessToken"].get<std::string>().size(), 64u);
      EXPECT_EQ(answer.body["sessionId"].get<std::string>().size(), 32u);
      EXPECT_EQ(api().get("/v1/users/profile", answer.body["accessToken"].get<std::string>()).status, 200);
    } else {
      EXPECT_EQ(answer.error(), "Incorrect password or username");
    }
  }
}

TEST_F(AccountApiTest, SignInReturnsTheStoredEncryptedPhrase) {
  auto body = alice_.sign_up_body();
  ASSERT_EQ(api().post("/v1/auth/sign-up", body).status, 200);
  const auto answer = api().post("/v1/auth/sign-in", {{"username", "alice"}, {"password", alice_.digest()}});
  // The phrase comes back byte for byte as it was sent at sign-up.
  EXPECT_EQ(answer.body["encryptedSeedPhrase"], body["encryptedSeedPhrase"]);
}

TEST_F(AccountApiTest, SeedSignInNeedsTheKeysOwnSignatureOfARegisteredKey) {
  ASSERT_EQ(api().post("/v1/auth/sign-up", alice_.sign_up_body()).status, 200);
  // Never signed up, so its key is well formed but belongs to no account.
  const TestAccount stranger{"stranger", "x", kPhraseC};
  const auto key = alice_.public_key();
  // Seed sign-in needs a registered key and that key's signature over the key text itself. Another
  // signer, another text, malformed input and a key with no account all get the same 400 "Bad
  // signature".
  const struct {
    std::string label;
    std::string key;
    std::string signature;
    int status;
  } cases[] = {
      {"own signature", key, alice_.sign(key), 200},
      {"signed by another key", key, bob_.sign(key), 400},
      {"signature of another text", key, alice_.sign(key + "x"), 400},
      {"malformed signature", key, "0x1234", 400},
      {"key of no account", stranger.public_key(), stranger.sign(stranger.public_key()), 400},
      {"malformed key", "0xnope", alice_.sign("0xnope"), 400},
  };
  for (const auto& [label, public_key, signature, status] : cases) {
    SCOPED_TRACE(label);
    const auto answer = api().post("/v1/auth/sign-in-seed", {{"mainPublicKey", public_key}, {"signature", signature}});
    EXPECT_EQ(answer.status, status);
    if (status == 200) {
      EXPECT_EQ(api().get("/v1/users/profile", answer.body["accessToken"].get<std::string>()).body["username"],
                "alice");
    } else {
      EXPECT_EQ(answer.error(), "Bad signature");
    }
  }
}

TEST_F(AccountApiTest, RecoverySetsANewPasswordOnlyWithTheAccountsSignature) {
  ASSERT_EQ(api().post("/v1/auth/sign-up", alice_.sign_up_body()).status, 200);
  const TestAccount renewed{"alice", "New-passw0rd!", kPhraseA};
  // Recovery signs the user name, the new digest and the new encrypted phrase, joined with nothing
  // between them.
  const auto signed_text = "alice" + renewed.digest() + renewed.encrypted_phrase();
  const auto recovery = [&](const std::string& username, const std::string& signature) {
    return api().post("/v1/auth/recovery", {{"username", username},
                                            {"newPassword", renewed.digest()},
                                            {"encryptedSeedPhrase", renewed.encrypted_phrase()},
                                            {"signature", signature}});
  };

  const auto unknown = recovery("nobody.here", alice_.sign(signed_text));
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(unknown.error(), "User not found");
  // A valid phrase of another account is refused by the service.
  EXPECT_EQ(recovery("alice", bob_.sign(signed_text)).error(), "Bad signature");

  // The phrase is encrypted afresh each time, so sign exactly what is sent.
  const auto phrase = renewed.encrypted_phrase();
  const auto accepted =
      api().post("/v1/auth/recovery", {{"username", "alice"},
                                       {"newPassword", renewed.digest()},
                                       {"encryptedSeedPhrase", phrase},
                                       {"signature", alice_.sign("alice" + renewed.digest() + phrase)}});
  ASSERT_EQ(accepted.status, 200) << accepted.body.dump();
  // After recovery the old digest fails, and the new one signs in and returns the new phrase.
  EXPECT_EQ(api().post("/v1/auth/sign-in", {{"username", "alice"}, {"password", alice_.digest()}}).status, 401);
  const auto signed_in = api().post("/v1/auth/sign-in", {{"username", "alice"}, {"password", renewed.digest()}});
  EXPECT_EQ(signed_in.status, 200);
  EXPECT_EQ(signed_in.body["encryptedSeedPhrase"], phrase);
}

TEST_F(AccountApiTest, ProfileReadAndChangeOfTheWritableFields) {
  const auto session = sign_up_and_in(api(), alice_);
  const auto before = api().get("/v1/users/profile", session.token);
  ASSERT_EQ(before.status, 200);
  // A fresh profile has an empty timezone with the automatic zone on, 24-hour time, empty lists
  // and two-factor off.
  EXPECT_EQ(before.body, (nlohmann::json{{"address", "alice@velmor.test"},
                                         {"username", "alice"},
                                         {"name", "Test alice"},
                                         {"timezone", ""},
                                         {"timezoneAuto", true},
                                         {"timeFormat", "24h"},
                                         {"hiddenAliases", nlohmann::json::array()},
                                         {"mailboxPositions", nlohmann::json::array()},
                                         {"required2fa", false},
                                         {"authenticatorApp", ""}}));

  // Every writable field changes at once, including a non-ASCII name. Each must read back
  // unchanged, and the new name also shows on the main address.
  const nlohmann::json change{{"name", "Алиса 2"},
                              {"timeFormat", "12h"},
                              {"timezoneAuto", false},
                              {"timezone", "Asia/Kolkata"},
                              {"authenticatorApp", "OTP app"},
                              {"hiddenAliases", {"7", "9"}},
                              {"mailboxPositions", {{{"index", 0}, {"id", "expand"}}}}};
  ASSERT_EQ(api().patch("/v1/users/profile", change, session.token).status, 200);
  auto after = api().get("/v1/users/profile", session.token).body;
  for (const auto& [key, value] : change.items()) EXPECT_EQ(after[key], value) << key;
  EXPECT_EQ(api().get("/v1/addresses", session.token).body["results"][0]["name"], "Алиса 2");

  // A null timezone clears it to "", while fields absent from the patch, such as timeFormat, keep
  // their values.
  ASSERT_EQ(api().patch("/v1/users/profile", {{"timezone", nullptr}}, session.token).status, 200);
  after = api().get("/v1/users/profile", session.token).body;
  EXPECT_EQ(after["timezone"], "");
  EXPECT_EQ(after["timeFormat"], "12h");
}

TEST_F(AccountApiTest, ProfileChangeRejectsOtherFieldsAndBadValues) {
  const auto session = sign_up_and_in(api(), alice_);
  // Read-only fields (required2fa, username, address) and wrong types or values are refused. A
  // hidden alias must be a string, and a mailbox position needs a non-negative index and an id.
  const std::vector<nlohmann::json> cases = {
      {{"required2fa", false}},
      {{"username", "mallory"}},
      {{"address", "mallory@velmor.test"}},
      {{"name", ""}},
      {{"name", 5}},
      {{"timeFormat", "13h"}},
      {{"timezoneAuto", "yes"}},
      {{"hiddenAliases", "7"}},
      {{"hiddenAliases", {7}}},
      {{"mailboxPositions", {{{"index", -1}, {"id", "x"}}}}},
      {{"mailboxPositions", {{{"id", "x"}}}}},
  };
  for (const auto& change : cases) {
    SCOPED_TRACE(change.dump());
    EXPECT_EQ(api().patch("/v1/users/profile", change, session.token).status, 400);
  }
  // A JSON array instead of an object is refused too; send is used because the body goes out as
  // raw text.
  EXPECT_EQ(api().send("PATCH", "/v1/users/profile", {{"Authorization", "Bearer " + session.token}}, "[1]").status,
            400);
  // The name is unchanged, so no refused patch altered it.
  EXPECT_EQ(api().get("/v1/users/profile", session.token).body["name"], "Test alice");
}

TEST_F(AccountApiTest, DeletingTheProfileRemovesTheAccountAndOnlyIt) {
  const auto alice = sign_up_and_in(api(), alice_);
  const auto bob = sign_up_and_in(api(), bob_);
  // Deleting alice ends her session, stops her password sign-in and frees her name, while bob's
  // session still works.
  ASSERT_EQ(api().del("/v1/users/profile", alice.token).status, 200);

  EXPECT_EQ(api().get("/v1/users/profile", alice.token).status, 401);
  EXPECT_EQ(api().post("/v1/auth/sign-in", {{"username", "alice"}, {"password", alice_.digest()}}).status, 401);
  EXPECT_EQ(api().post("/v1/auth/sign-up/check", {{"username", "alice"}}).status, 200);
  EXPECT_EQ(api().get("/v1/users/profile", bob.token).body["username"], "bob.smith");
  // Five mailboxes remain, which is bob's set from his sign-up; alice's were removed with her
  // account.
  EXPECT_TRUE(mailbox_paths(data_dir_ / "velmor.sqlite3").size() == 5u);
}

TEST_F(AccountApiTest, DataAndSessionsSurviveARestart) {
  const auto session = sign_up_and_in(api(), alice_);
  ASSERT_EQ(api().patch("/v1/users/profile", {{"timeFormat", "12h"}}, session.token).status, 200);
  // A stop on SIGTERM must exit with 0. A new server on the same data and client directories must
  // then accept the old token and keep the stored setting.
  ASSERT_EQ(server_->stop(SIGTERM), 0);

  server_ = std::make_unique<ServerProcess>(
      std::vector<std::string>{"--data-dir", data_dir_.string(), "--client-dir", client_dir_.string()});
  EXPECT_EQ(api().get("/v1/users/profile", session.token).body["timeFormat"], "12h");
  // Password sign-in also works after the restart.
  EXPECT_NO_THROW(sign_in(api(), alice_));
}

}  // namespace
}  // namespace velmor::server::testing
