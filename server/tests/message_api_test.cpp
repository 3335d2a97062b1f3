// Message lists, reading, attachments, threads, flags, moves and deletion over real HTTP.
#include <gtest/gtest.h>
#include <velmor/crypto/encoding.h>

#include <chrono>
#include <set>
#include <string>

#include "test_support/mail_test.h"

namespace velmor::server::testing {
namespace {

// A message record's id is its uid within its mailbox, so message_path and ref rebuild the route
// and the batch entry from the mailbox and id fields; subjects keeps the page order.
class MessageApiTest : public MailTest {
 protected:
  std::string message_path(const nlohmann::json& message) const {
    return "/v1/mailboxes/" + message["mailbox"].get<std::string>() + "/messages/" +
           std::to_string(message["id"].get<int>());
  }

  nlohmann::json ref(const nlohmann::json& message) const {
    return {{"mailbox", message["mailbox"]}, {"uid", message["id"]}};
  }

  std::vector<std::string> subjects(const ApiAnswer& page) const {
    std::vector<std::string> found;
    for (const auto& message : page.body["results"]) found.push_back(message["subject"]);
    return found;
  }
};

// One submit reaches bob through To and carol through Cc, with a Bcc to an outside address. The
// sender's Sent Mail copy is seen and keeps the Bcc list, while each local recipient gets an
// unseen copy without it, in the sender's thread.
TEST_F(MessageApiTest, DeliversToEveryLocalRecipientAndQueuesTheRest) {
  auto body = message_body(alice_user_, {&bob_user_}, "Hello <team> & friends");
  body["cc"] = {{{"address", carol_user_.address()}, {"name", "Carol"}}};
  body["bcc"] = {{{"address", "someone@elsewhere.example"}, {"name", "Someone"}}};
  body["html"] = "<p>Hi &amp; welcome</p><img src=\"cid:logo@1\">";
  // The content holds a NUL and a 0xff byte, so the stored attachment has to survive as binary,
  // not text.
  body["attachments"] = {{{"filename", "notes.txt"},
                          {"content", crypto::to_base64(std::vector<std::uint8_t>{'h', 'i', 0, 0xff})},
                          {"contentDisposition", "attachment"},
                          {"contentType", "text/plain"},
                          {"size", 4}},
                         {{"filename", "logo.png"},
                          {"content", "iVBORw0K"},
                          {"contentDisposition", "inline"},
                          {"cid", "logo@1"},
                          {"contentType", "image/png"},
                          {"size", 6}}};
  const auto sent = submit(alice_user_, body);
  ASSERT_EQ(sent.status, 200) << sent.body.dump();
  EXPECT_EQ(sent.body["mailbox"], mailbox(alice_user_, "Sent Mail"));

  const auto own = newest(alice_user_, "Sent Mail");
  EXPECT_EQ(own["seen"], true);
  EXPECT_EQ(own["bcc"].size(), 1u);
  for (const auto* reader : {&bob_user_, &carol_user_}) {
    SCOPED_TRACE(reader->account.username);
    const auto inbox = mailbox_record(*reader, "INBOX");
    EXPECT_EQ(inbox["unseen"], 1);
    const auto message = newest(*reader, "INBOX");
    EXPECT_EQ(message["subject"], "Hello <team> & friends");
    EXPECT_EQ(message["from"]["address"], "alice@velmor.test");
    EXPECT_EQ(message["seen"], false);
    EXPECT_TRUE(message["bcc"].empty()) << "blind copies stay with the sender";
    // The intro is the HTML's text with tags dropped and entities decoded: <p>Hi &amp; welcome</p>
    // becomes Hi & welcome.
    EXPECT_EQ(message["intro"], "Hi & welcome");
    EXPECT_EQ(message["thread"], own["thread"]);
    // Attachments are named ATT00001, ATT00002 in submit order, so the cid:logo@1 reference to the
    // second one is rewritten to attachment:ATT00002.
    EXPECT_EQ(message["html"], "<p>Hi &amp; welcome</p><img src=\"attachment:ATT00002\">");
    ASSERT_EQ(message["attachments"].size(), 2u);
    EXPECT_EQ(message["attachments"][1]["cid"], "logo@1");
    EXPECT_EQ(message["attachments"][1]["disposition"], "inline");
    // The receiving address id, for the alias filter.
    EXPECT_EQ(message["address"], api().get("/v1/addresses", reader->token).body["results"][0]["id"]);

    // A raw client is used so the attachment body can be compared byte for byte and its
    // Content-Type header read.
    auto client = server_->client();
    const auto file =
        client.Get(message_path(message) + "/attachments/ATT00001", {{"Authorization", "Bearer " + reader->token}});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    // The explicit length 4 is needed because the literal holds a NUL that would otherwise end the
    // string early.
    EXPECT_EQ(file->body, std::string("hi\0\xff", 4));
    EXPECT_EQ(file->get_header_value("Content-Type"), "text/plain");
  }
}

// Each case adds one bad field to an otherwise valid submit from alice to bob: a sender address
// she does not own is 403, every other case is 400.
TEST_F(MessageApiTest, RejectsBadSubmits) {
  struct Case {
    const char* name;
    nlohmann::json extra;
    int status;
  };
  const Case cases[] = {
      {"sender not one of the caller's addresses", {{"from", {{"address", "bob.smith@velmor.test"}}}}, 403},
      {"no recipient", {{"to", nlohmann::json::array()}}, 400},
      {"not an address", {{"to", {{{"address", "nobody"}}}}}, 400},
      {"unknown local recipient", {{"to", {{{"address", "ghost@velmor.test"}}}}}, 400},
      {"content type with a line break",
       {{"attachments",
         {{{"filename", "a.txt"}, {"content", "aGk="}, {"contentType", "text/plain\r\nX-Injected: 1"}}}}},
       400},
      {"a2a to an outside address",
       {{"encryptionType", "a2a"}, {"to", {{{"address", "x@elsewhere.example"}, {"secret", "ab"}}}}},
       400},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(submit(alice_user_, message_body(alice_user_, {&bob_user_}, "x", test.extra)).status, test.status);
  }

  // 25 MiB and three bytes once decoded, with time to carry 35 MB of JSON.
  const std::string big((25 * 1024 * 1024 + 3) / 3 * 4, 'A');
  const auto oversized =
      message_body(alice_user_, {&bob_user_}, "x",
                   {{"attachments", {{{"filename", "big"}, {"content", big}, {"contentDisposition", "attachment"}}}}});
  // The read timeout is raised to 60 s so the client waits while the server reads and refuses the
  // oversized body; afterwards nothing has reached bob.
  auto client = server_->client();
  client.set_read_timeout(std::chrono::seconds(60));
  const auto answer = client.Post("/v1/messages/submit", {{"Authorization", "Bearer " + alice_user_.token}},
                                  oversized.dump(), "application/json");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 400);
  EXPECT_EQ(mailbox_record(bob_user_, "INBOX")["total"], 0);
}

// Follows nextCursor until it is absent: ids must fall strictly across all pages, none may repeat,
// all 500 must appear over more than one page, and every page reports total 500.
TEST_F(MessageApiTest, PagesThroughFiveHundredMessagesWithoutLossOrRepeat) {
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(submit(bob_user_, message_body(bob_user_, {&alice_user_}, "m" + std::to_string(i))).status, 200);
  }
  std::set<int> seen_ids;
  std::string query;
  int pages = 0;
  // Starts above any uid, so the first id always passes the newest-first check.
  int previous = 1 << 30;
  while (true) {
    const auto page = list(alice_user_, "INBOX", query);
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.body["total"], 500);
    ++pages;
    for (const auto& message : page.body["results"]) {
      const int id = message["id"];
      EXPECT_LT(id, previous) << "newest first";
      previous = id;
      EXPECT_TRUE(seen_ids.insert(id).second) << "repeated " << id;
    }
    if (!page.body.contains("nextCursor")) break;
    query = "?cursor=" + page.body["nextCursor"].get<std::string>();
  }
  EXPECT_EQ(seen_ids.size(), 500u);
  EXPECT_GT(pages, 1);
  // An unreadable cursor is a 400, not an empty page.
  EXPECT_EQ(list(alice_user_, "INBOX", "?cursor=garbage").status, 400);
}

// Subjects hold characters that could act as operators, wildcards or quotes in a search query;
// each search, percent-encoded as a client sends it, must match them as plain text, newest first,
// with total equal to the number found.
TEST_F(MessageApiTest, SearchTreatsEveryCharacterAsPlainText) {
  for (const char* subject :
       {"Tom & Jerry", "C++ tips", "#hashtag day", "say \"hi\" now", "plain OR simple", "NEAR(friends) stars*"}) {
    ASSERT_EQ(submit(bob_user_, message_body(bob_user_, {&alice_user_}, subject)).status, 200);
  }
  struct Case {
    const char* search;  // percent-encoded as the client sends it
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"%26", {"Tom & Jerry"}},
      {"Tom%20%26%20Jerry", {"Tom & Jerry"}},
      {"c%2B%2B", {"C++ tips"}},
      {"%23hash", {"#hashtag day"}},
      {"%22hi%22", {"say \"hi\" now"}},
      {"%22", {"say \"hi\" now"}},
      {"OR%20simple", {"plain OR simple"}},
      // Shorter than three characters: still a plain substring, here of every sender's domain.
      {"OR", {"NEAR(friends) stars*", "plain OR simple", "say \"hi\" now", "#hashtag day", "C++ tips", "Tom & Jerry"}},
      {"NEAR(", {"NEAR(friends) stars*"}},
      {"stars*", {"NEAR(friends) stars*"}},
      {"bob.smith%40velmor",
       {"NEAR(friends) stars*", "plain OR simple", "say \"hi\" now", "#hashtag day", "C++ tips", "Tom & Jerry"}},
      {"tips%20body", {"C++ tips"}},
      {"nothing-like-this", {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.search);
    const auto page = list(alice_user_, "INBOX", std::string("?search=") + test.search);
    ASSERT_EQ(page.status, 200) << page.body.dump();
    EXPECT_EQ(subjects(page), test.found);
    EXPECT_EQ(page.body["total"], test.found.size());
  }
}

// Few matches and many matches are fetched by different plans; both page newest first, within the
// mailbox, with the same total on every page.
TEST_F(MessageApiTest, SearchPagesAlikeWhetherFewOrManyMessagesMatch) {
  // Alice's own Sent copy matches both texts but lies in another mailbox.
  ASSERT_EQ(submit(alice_user_, message_body(alice_user_, {&bob_user_}, "alpha beta sent")).status, 200);
  // Both lists are built newest first by inserting at the front: every holds all 120 subjects,
  // even only the 60 that contain alpha.
  std::vector<std::string> every;
  std::vector<std::string> even;
  for (int i = 0; i < 120; ++i) {
    const auto subject = (i % 2 == 0 ? "alpha beta " : "beta ") + std::to_string(i);
    ASSERT_EQ(submit(bob_user_, message_body(bob_user_, {&alice_user_}, subject)).status, 200);
    every.insert(every.begin(), subject);
    if (i % 2 == 0) even.insert(even.begin(), subject);
  }
  const struct {
    std::string search;
    const std::vector<std::string>& found;
  } cases[] = {{"beta", every}, {"alpha", even}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.search);
    std::vector<std::string> found;
    // Each later page sends the cursor together with the same search, and at most ten pages are
    // read, so a cursor chain that never ends fails instead of looping.
    std::string query = "?search=" + test.search;
    for (int pages = 0; pages < 10; ++pages) {
      const auto page = list(alice_user_, "INBOX", query);
      ASSERT_EQ(page.status, 200);
      EXPECT_EQ(page.body["total"], test.found.size());
      const auto more = subjects(page);
      found.insert(found.end(), more.begin(), more.end());
      if (!page.body.contains("nextCursor")) break;
      query = "?cursor=" + page.body["nextCursor"].get<std::string>() + "&search=" + test.search;
    }
    // Equality also shows that alice's Sent copy, which matches both words, never appears among
    // INBOX results.
    EXPECT_EQ(found, test.found);
  }
}

// bob's reply references his received copy; alice's INBOX copy of the reply carries that same
// thread id, so the thread spans her Sent original and the reply.
TEST_F(MessageApiTest, RepliesJoinTheThreadAcrossMailboxes) {
  ASSERT_EQ(submit(alice_user_, message_body(alice_user_, {&bob_user_}, "Question")).status, 200);
  const auto received = newest(bob_user_, "INBOX");
  const auto answered = submit(
      bob_user_,
      message_body(bob_user_, {&alice_user_}, "Re: Question",
                   {{"reference", {{"action", "reply"}, {"mailbox", received["mailbox"]}, {"id", received["id"]}}}}));
  ASSERT_EQ(answered.status, 200);
  const auto reply = newest(alice_user_, "INBOX");
  EXPECT_EQ(reply["thread"], received["thread"]);
  // threadSize counts both of alice's copies, the one in Sent Mail and the one in INBOX.
  EXPECT_EQ(list(alice_user_, "INBOX").body["results"][0]["threadSize"], 2);

  const auto thread = api().get("/v1/threads/" + reply["thread"].get<std::string>(), alice_user_.token);
  ASSERT_EQ(thread.status, 200);
  ASSERT_EQ(thread.body["results"].size(), 2u);
  // The thread lists the older question in Sent Mail before the reply in INBOX.
  EXPECT_EQ(thread.body["results"][0]["mailbox"], mailbox(alice_user_, "Sent Mail"));
  EXPECT_EQ(thread.body["results"][1]["mailbox"], mailbox(alice_user_, "INBOX"));
}

TEST_F(MessageApiTest, UpdatesMovesAndDeletesByBatchAndByThread) {
  for (const char* subject : {"first", "second", "third"}) {
    ASSERT_EQ(submit(bob_user_, message_body(bob_user_, {&alice_user_}, subject)).status, 200);
  }
  // The list is newest first, so index 0 is third and index 2 is first.
  const auto page = list(alice_user_, "INBOX").body["results"];
  const auto& third = page[0];
  const auto& second = page[1];
  const auto& first = page[2];

  // Marking first seen by batch lowers INBOX unseen from 3 to 2.
  ASSERT_EQ(api()
                .patch("/v1/mailboxes/messages", {{"batch", {ref(first)}}, {"seen", true}, {"flagged", true}},
                       alice_user_.token)
                .status,
            200);
  auto read = api().get(message_path(first), alice_user_.token).body;
  EXPECT_EQ(read["seen"], true);
  EXPECT_EQ(read["flagged"], true);
  EXPECT_EQ(mailbox_record(alice_user_, "INBOX")["unseen"], 2);
  // Marking by thread reaches second's message and lowers unseen to 1.
  ASSERT_EQ(api()
                .patch("/v1/mailboxes/messages", {{"threads", {second["thread"]}}, {"seen", true}}, alice_user_.token)
                .status,
            200);
  EXPECT_EQ(mailbox_record(alice_user_, "INBOX")["unseen"], 1);

  // A move answers destMailbox and destUid per message; the moved message gets a new uid in Trash,
  // so its old path answers 404.
  const auto trash = mailbox(alice_user_, "Trash");
  const auto by_batch =
      api().put("/v1/mailboxes/messages", {{"destination", trash}, {"batch", {ref(first)}}}, alice_user_.token);
  ASSERT_EQ(by_batch.status, 200);
  EXPECT_EQ(by_batch.body["messages"][0]["destMailbox"], trash);
  const auto by_thread =
      api().put("/v1/mailboxes/messages", {{"destination", trash}, {"threads", {third["thread"]}}}, alice_user_.token);
  ASSERT_EQ(by_thread.status, 200);
  // A conversation moves only the caller's copies: bob's Sent copy stays where it is.
  EXPECT_EQ(mailbox_record(alice_user_, "Trash")["total"], 2);
  EXPECT_EQ(mailbox_record(alice_user_, "INBOX")["total"], 1);
  EXPECT_EQ(mailbox_record(bob_user_, "Sent Mail")["total"], 3);
  EXPECT_EQ(api().get(message_path(first), alice_user_.token).status, 404) << "the old id is gone";
  // Builds a message-like record from the returned destUid so message_path can address the copy
  // now in Trash.
  const nlohmann::json moved{{"mailbox", trash}, {"id", by_batch.body["messages"][0]["destUid"]}};
  EXPECT_EQ(api().get(message_path(moved), alice_user_.token).body["subject"], "first");

  // The second delete of the same path is 404, and Trash drops to the one message moved by thread.
  ASSERT_EQ(api().del(message_path(moved), alice_user_.token).status, 200);
  EXPECT_EQ(api().del(message_path(moved), alice_user_.token).status, 404);
  EXPECT_EQ(mailbox_record(alice_user_, "Trash")["total"], 1);
  // An unknown destination mailbox answers 404.
  EXPECT_EQ(api()
                .put("/v1/mailboxes/messages", {{"destination", "999999"}, {"batch", {ref(second)}}}, alice_user_.token)
                .status,
            404);
}

// Drafts go to the Drafts mailbox and are not delivered; replaceDraftId swaps the old draft for a
// new one, and the answered message's draftReference follows the latest draft.
TEST_F(MessageApiTest, DraftsAreReplacedAndMarkTheAnsweredMessage) {
  ASSERT_EQ(submit(bob_user_, message_body(bob_user_, {&alice_user_}, "Question")).status, 200);
  const auto question = newest(alice_user_, "INBOX");
  const nlohmann::json reference{{"action", "reply"}, {"mailbox", question["mailbox"]}, {"id", question["id"]}};

  auto draft = message_body(alice_user_, {&bob_user_}, "Re: Question", {{"isDraft", true}, {"reference", reference}});
  const auto first = api().post("/v1/messages/drafts/submit", draft, alice_user_.token);
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_EQ(first.body["mailbox"], mailbox(alice_user_, "Drafts"));
  draft["replaceDraftId"] = first.body["id"];
  draft["html"] = "<p>second version</p>";
  const auto second = api().post("/v1/messages/drafts/submit", draft, alice_user_.token);
  ASSERT_EQ(second.status, 200);
  // The replacement gets a new id, yet only one draft remains in the list.
  EXPECT_NE(second.body["id"], first.body["id"]);

  const auto drafts = list(alice_user_, "Drafts").body["results"];
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts[0]["html"], "<p>second version</p>");
  EXPECT_EQ(mailbox_record(bob_user_, "INBOX")["total"], 0) << "drafts are not delivered";
  const auto path = message_path(question);
  // draftReference equals the submit answer for the draft that answers this message.
  EXPECT_EQ(api().get(path, alice_user_.token).body["draftReference"], second.body);

  // detachDraftReference sets the answered message's link back to null.
  ASSERT_EQ(api()
                .patch("/v1/mailboxes/messages", {{"batch", {ref(question)}}, {"detachDraftReference", true}},
                       alice_user_.token)
                .status,
            200);
  EXPECT_EQ(api().get(path, alice_user_.token).body["draftReference"], nullptr);

  // Deleting the draft also clears the reference.
  draft.erase("replaceDraftId");
  // Without replaceDraftId a fresh draft is created and the reference points to it.
  const auto third = api().post("/v1/messages/drafts/submit", draft, alice_user_.token);
  EXPECT_EQ(api().get(path, alice_user_.token).body["draftReference"], third.body);
  ASSERT_EQ(api().del(message_path(third.body), alice_user_.token).status, 200);
  EXPECT_EQ(api().get(path, alice_user_.token).body["draftReference"], nullptr);
}

// carol holds a third session and tries every route with ids of alice's message, its attachment,
// its thread and a folder of hers; each answers 404, just as a nonexistent id does.
TEST_F(MessageApiTest, NoIdOfAnotherAccountReachesItsMessages) {
  auto body = message_body(bob_user_, {&alice_user_}, "private");
  body["attachments"] = {{{"filename", "a.txt"}, {"content", "aGk="}, {"contentDisposition", "attachment"}}};
  ASSERT_EQ(submit(bob_user_, body).status, 200);
  ASSERT_EQ(api().post("/v1/mailboxes", {{"path", "Mine"}}, alice_user_.token).status, 200);
  const auto message = newest(alice_user_, "INBOX");
  const auto path = message_path(message);
  const auto folder = mailbox(alice_user_, "Mine");
  const auto& carol = carol_user_.token;

  struct Case {
    const char* method;
    std::string path;
    nlohmann::json body;
  };
  const Case cases[] = {
      {"GET", path, nullptr},
      {"DELETE", path, nullptr},
      {"GET", path + "/attachments/ATT00001", nullptr},
      {"GET", "/v1/mailboxes/" + message["mailbox"].get<std::string>() + "/messages", nullptr},
      {"GET", "/v1/threads/" + message["thread"].get<std::string>(), nullptr},
      {"PATCH", "/v1/mailboxes/" + folder, {{"path", "Stolen"}}},
      {"DELETE", "/v1/mailboxes/" + folder, nullptr},
      {"PUT", "/v1/mailboxes/messages", {{"destination", folder}, {"batch", {ref(message)}}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::string(test.method) + " " + test.path);
    // Picks the helper by method; the table holds no POST.
    const auto answer = test.method == std::string("GET")      ? api().get(test.path, carol)
                        : test.method == std::string("DELETE") ? api().del(test.path, carol)
                        : test.method == std::string("PATCH")  ? api().patch(test.path, test.body, carol)
                                                               : api().put(test.path, test.body, carol);
    EXPECT_EQ(answer.status, 404) << answer.body.dump();
  }
  // Changes by batch or thread simply find nothing of another account.
  ASSERT_EQ(api()
                .patch("/v1/mailboxes/messages",
                       {{"batch", {ref(message)}}, {"threads", {message["thread"]}}, {"flagged", true}}, carol)
                .status,
            200);
  // Moving alice's thread into carol's Trash reports an empty list of moved messages.
  ASSERT_EQ(api()
                .put("/v1/mailboxes/messages",
                     {{"destination", mailbox(carol_user_, "Trash")}, {"threads", {message["thread"]}}}, carol)
                .body["messages"]
                .size(),
            0u);
  // alice's message stays unflagged and her folder keeps its name, so none of carol's calls
  // changed anything.
  EXPECT_EQ(api().get(path, alice_user_.token).body["flagged"], false);
  EXPECT_EQ(mailbox_record(alice_user_, "Mine")["path"], "Mine");
}

}  // namespace
}  // namespace velmor::server::testing
