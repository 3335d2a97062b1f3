// End-to-end ("a2a") and password-protected mail, suggestions and automatic replies over real HTTP.
#include <gtest/gtest.h>
#include <velmor/crypto/aes_text.h>
#include <velmor/crypto/ecies.h>
#include <velmor/crypto/link_token.h>
#include <velmor/crypto/wallet.h>

#include <chrono>
#include <set>
#include <thread>

#include "iso_time.h"
#include "sqlite_store.h"
#include "test_support/mail_test.h"

namespace velmor::server::testing {
namespace {

// Adds key-wrapping helpers and a password-message builder to MailTest's users and to its helpers
// such as submit, newest and mailbox_record.
class ProtectedMailApiTest : public MailTest {
 protected:
  // Encrypts the message key with ECIES to the public key of the wallet derived from the user's
  // phrase. The result is dereferenced, so encryption must succeed.
  static std::string wrap(const std::string& key, const User& user) {
    return *crypto::encrypt_secret_ecies(key, crypto::generate_wallet(user.account.phrase)->public_key_hex());
  }

  // Gives an empty string when the secret does not open with this user's private key, so a test
  // can assert that one reader cannot open another reader's secret.
  static std::string unwrap(const std::string& secret, const User& user) {
    const auto keys = crypto::generate_wallet(user.account.phrase);
    const auto key = crypto::decrypt_ecies(secret, keys->private_key);
    return key ? *key : "";
  }

  // A password message from alice, as the client builds it.
  nlohmann::json password_body(const std::vector<std::string>& to, std::int64_t expires_in_seconds) const {
    nlohmann::json content{{"from", {{"address", alice_user_.address()}, {"name", "alice"}}},
                           {"subject", "Protected"},
                           {"html", {"<p>the secret body</p>"}},
                           {"hint", "the usual"},
                           {"expiredAt", iso_time(unix_now() + expires_in_seconds)},
                           {"attachments", nlohmann::json::array()}};
    content["to"] = nlohmann::json::array();
    for (const auto& address : to) content["to"].push_back({{"address", address}, {"name", address}});
    content["cc"] = content["bcc"] = nlohmann::json::array();
    auto body = content;
    body["text"] = crypto::encrypt_aes256p(content.dump(), "pass word");
    body["captcha"] = "";
    return body;
  }
};

// One symmetric key seals the body, and each participant, including the sender, gets that key
// wrapped to their own wallet. Each stored copy keeps only its reader's wrapped key, in the
// top-level secret. The body stays out of the intro and out of the search index.
TEST_F(ProtectedMailApiTest, EveryReaderOfAnEndToEndMessageGetsItsOwnSecret) {
  const auto key = crypto::generate_secret_key();
  auto body = message_body(alice_user_, {&bob_user_, &carol_user_}, "Sealed",
                           {{"html", ""},
                            {"text", crypto::encrypt_aes256_cbc("<p>sealed body</p>", key)},
                            {"encrypted", true},
                            {"encryptionType", "a2a"}});
  body["from"]["secret"] = wrap(key, alice_user_);
  body["to"][0]["secret"] = wrap(key, bob_user_);
  body["to"][1]["secret"] = wrap(key, carol_user_);
  ASSERT_EQ(submit(alice_user_, body).status, 200);

  // Three distinct values in this set show that each copy carries a different wrapped value, even
  // though all of them open to the same key.
  std::set<std::string> secrets;
  for (const auto& [reader, path] :
       {std::pair{&alice_user_, "Sent Mail"}, {&bob_user_, "INBOX"}, {&carol_user_, "INBOX"}}) {
    SCOPED_TRACE(reader->account.username);
    const auto message = newest(*reader, path);
    EXPECT_EQ(message["encryptionType"], "a2a");
    EXPECT_EQ(message["encrypted"], true);
    EXPECT_EQ(message["intro"], "");
    // to[0] is bob in every copy, and no copy keeps a secret on it.
    EXPECT_FALSE(message["to"][0].contains("secret")) << "no copy shows another reader's key";
    const std::string secret = message["secret"];
    secrets.insert(secret);
    EXPECT_EQ(unwrap(secret, *reader), key);
    EXPECT_EQ(*crypto::decrypt_aes256_cbc(message["text"].get<std::string>(), unwrap(secret, *reader)),
              "<p>sealed body</p>");
  }
  EXPECT_EQ(secrets.size(), 3u);
  EXPECT_EQ(unwrap(newest(bob_user_, "INBOX")["secret"], carol_user_), "") << "a secret opens for its reader only";
  EXPECT_EQ(list(bob_user_, "INBOX", "?search=sealed%20body").body["total"], 0) << "ciphertext is not indexed";
}

// The sender's answer names alice's Sent Mail and describes the encrypted content, and the
// recipient's copy repeats that description exactly. The content opens with the password until
// expiredAt passes.
TEST_F(ProtectedMailApiTest, PasswordMessagesServeTheirContentUntilTheyExpire) {
  const auto sent = api().post("/v1/messages/password-encrypted/submit",
                               password_body({bob_user_.address(), "outside@elsewhere.example"}, 2), alice_user_.token);
  ASSERT_EQ(sent.status, 200) << sent.body.dump();
  EXPECT_EQ(sent.body["mailbox"], mailbox(alice_user_, "Sent Mail"));
  EXPECT_EQ(sent.body["encryptionType"], "password");

  const auto received = newest(bob_user_, "INBOX");
  EXPECT_EQ(received["encryptionType"], "password");
  EXPECT_EQ(received["html"], "") << "the readable body lives only in the encrypted content";
  const auto& content_ref = received["encryptedContent"];
  EXPECT_EQ(content_ref["hint"], "the usual");
  EXPECT_EQ(content_ref, sent.body["encryptedContent"]);
  const std::string key = content_ref["key"];

  // No token is passed here: the content is fetched by its key alone.
  const auto content = api().get("/v1/encrypted-content/" + key);
  ASSERT_EQ(content.status, 200);
  EXPECT_EQ(content.body["hint"], "the usual");
  const auto opened =
      nlohmann::json::parse(*crypto::decrypt_aes256p(content.body["content"].get<std::string>(), "pass word"));
  EXPECT_EQ(opened["html"][0], "<p>the secret body</p>");

  struct Case {
    const char* from;
    const char* to;
    int status;
  };
  // A reply with the key is accepted from an address the message went to, whether outside or
  // local, when it is sent to alice. A sender who was not a recipient, or a reply addressed to
  // carol, gets 403.
  for (const auto& [from, to, status] : {Case{"outside@elsewhere.example", "alice@velmor.test", 200},
                                         Case{"bob.smith@velmor.test", "alice@velmor.test", 200},
                                         Case{"stranger@elsewhere.example", "alice@velmor.test", 403},
                                         Case{"outside@elsewhere.example", "carol@velmor.test", 403}}) {
    SCOPED_TRACE(from + std::string(" to ") + to);
    const auto reply =
        api().post("/v1/messages/password-encrypted/reply",
                   {{"from", from}, {"to", to}, {"subject", "Re: Protected"}, {"key", key}, {"html", "<p>thanks</p>"}});
    EXPECT_EQ(reply.status, status);
  }
  // The two accepted replies are now in alice's INBOX, the newer one holding their html, and
  // nothing reached carol.
  EXPECT_EQ(mailbox_record(alice_user_, "INBOX")["total"], 2);
  EXPECT_EQ(newest(alice_user_, "INBOX")["html"], "<p>thanks</p>");
  EXPECT_EQ(mailbox_record(carol_user_, "INBOX")["total"], 0);

  // The content expires two seconds after sending. After 2.1 seconds its key answers 404 for both
  // reading and replying, the same as a key that never existed. A message whose expiry is already
  // past is refused at submit with 400.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_EQ(api().get("/v1/encrypted-content/" + key).status, 404);
  EXPECT_EQ(
      api()
          .post("/v1/messages/password-encrypted/reply",
                {{"from", "outside@elsewhere.example"}, {"to", "alice@velmor.test"}, {"key", key}, {"html", "late"}})
          .status,
      404);
  EXPECT_EQ(api().get("/v1/encrypted-content/unknown-key").status, 404);
  EXPECT_EQ(
      api()
          .post("/v1/messages/password-encrypted/submit", password_body({bob_user_.address()}, -60), alice_user_.token)
          .status,
      400);
}

// Only the outside recipient is queued, with a link token that deciphers to the content key, the
// sender and that recipient.
TEST_F(ProtectedMailApiTest, OutsideRecipientsAreQueuedWithALinkToken) {
  ASSERT_EQ(api()
                .post("/v1/messages/password-encrypted/submit",
                      password_body({"outside@elsewhere.example", bob_user_.address()}, 600), alice_user_.token)
                .status,
            200);
  const std::string key = newest(alice_user_, "Sent Mail")["encryptedContent"]["key"];
  // The queue has no endpoint: read it from the server's own database, beside the running server.
  SqliteStore store(data_dir_);
  const auto account = store.find_account_by_username("alice");
  ASSERT_TRUE(account);
  const auto queued = store.outbound_mail(account->id);
  ASSERT_EQ(queued.size(), 1u) << "local recipients are delivered, not queued";
  EXPECT_EQ(queued[0].recipient, "outside@elsewhere.example");
  ASSERT_TRUE(queued[0].link_token);
  const auto token = crypto::decipher_key(*queued[0].link_token);
  ASSERT_TRUE(token);
  EXPECT_EQ(*token, (crypto::LinkToken{key, "alice@velmor.test", "outside@elsewhere.example"}));
}

// Suggestions come from the correspondents in a user's mail and match a prefix of the address or
// of the name, in any case: "b" finds zed through the name Bert. Addresses are answered in lower
// case, the caller's own address never appears, and "%25", a literal percent sign, matches
// nothing.
TEST_F(ProtectedMailApiTest, SuggestsCorrespondentsButNotTheCallersOwnAddresses) {
  auto body = message_body(alice_user_, {&bob_user_, &alice_user_}, "hi");
  body["cc"] = {{{"address", "Barbara@elsewhere.example"}, {"name", "Barbara Jones"}},
                {{"address", "zed@elsewhere.example"}, {"name", "Bert"}}};
  ASSERT_EQ(submit(alice_user_, body).status, 200);
  struct Case {
    const char* prefix;
    std::set<std::string> found;
  };
  for (const auto& test : {Case{"b", {"bob.smith@velmor.test", "barbara@elsewhere.example", "zed@elsewhere.example"}},
                           Case{"BARB", {"barbara@elsewhere.example"}}, Case{"alice", {}}, Case{"%25", {}}}) {
    SCOPED_TRACE(test.prefix);
    const auto answer = api().get(std::string("/v1/contacts/suggestions?address=") + test.prefix, alice_user_.token);
    ASSERT_EQ(answer.status, 200);
    std::set<std::string> found;
    for (const auto& person : answer.body["results"]) found.insert(person["address"]);
    EXPECT_EQ(found, test.found);
  }
  const auto bobs = api().get("/v1/contacts/suggestions?address=al", bob_user_.token).body["results"];
  ASSERT_EQ(bobs.size(), 1u) << "recipients learn the sender";
  EXPECT_EQ(bobs[0]["address"], "alice@velmor.test");
}

// Bob's automatic reply covers his main address from a minute ago, with no end. Two mails from
// alice bring her a single reply with the subject Autoreply, even though the record's own subject
// is empty. Carol gets her own reply, and both replies show in bob's Sent Mail.
TEST_F(ProtectedMailApiTest, AutomaticRepliesGoOncePerSenderWhileEnabled) {
  const std::string bob_main = api().get("/v1/addresses", bob_user_.token).body["results"][0]["id"];
  nlohmann::json record{{"enabled", true}, {"start", iso_time(unix_now() - 60)},
                        {"end", nullptr},  {"addresses", {bob_main}},
                        {"subject", ""},   {"html", "<p>Away</p>"}};
  ASSERT_EQ(api().put("/v1/autoreplies", record, bob_user_.token).status, 200);

  for (const char* subject : {"one", "two"}) {
    ASSERT_EQ(submit(alice_user_, message_body(alice_user_, {&bob_user_}, subject)).status, 200);
  }
  ASSERT_EQ(submit(carol_user_, message_body(carol_user_, {&bob_user_}, "three")).status, 200);
  EXPECT_EQ(mailbox_record(alice_user_, "INBOX")["total"], 1) << "once per sender and period";
  const auto reply = newest(alice_user_, "INBOX");
  EXPECT_EQ(reply["subject"], "Autoreply");
  EXPECT_EQ(reply["from"]["address"], "bob.smith@velmor.test");
  EXPECT_EQ(mailbox_record(carol_user_, "INBOX")["total"], 1);
  EXPECT_EQ(mailbox_record(bob_user_, "Sent Mail")["total"], 2);

  // A disabled record is saved with carol's token, and then bob's start moves an hour ahead.
  // Carol's fourth mail after that leaves her INBOX at one message.
  record["enabled"] = false;
  ASSERT_EQ(api().put("/v1/autoreplies", record, carol_user_.token).status, 200);
  record["enabled"] = true;
  record["start"] = iso_time(unix_now() + 3600);
  ASSERT_EQ(api().put("/v1/autoreplies", record, bob_user_.token).status, 200);
  ASSERT_EQ(submit(carol_user_, message_body(carol_user_, {&bob_user_}, "four")).status, 200);
  EXPECT_EQ(mailbox_record(carol_user_, "INBOX")["total"], 1) << "not before the period starts";
}

}  // namespace
}  // namespace velmor::server::testing
