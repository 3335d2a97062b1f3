// The mailbox list with its counts, and custom folders, over real HTTP.
#include <gtest/gtest.h>

#include "test_support/mail_test.h"

namespace velmor::server::testing {
namespace {

using MailboxApiTest = MailTest;

// A new account has exactly these five mailboxes, in this order, each with a string id and zero
// counts; listing them needs a session.
TEST_F(MailboxApiTest, EveryAccountStartsWithTheMainMailboxes) {
  const auto answer = api().get("/v1/mailboxes", alice_user_.token);
  ASSERT_EQ(answer.status, 200);
  std::vector<std::string> paths;
  for (const auto& mailbox : answer.body["results"]) {
    paths.push_back(mailbox["path"]);
    EXPECT_TRUE(mailbox["id"].is_string());
    EXPECT_EQ(mailbox["total"], 0);
    EXPECT_EQ(mailbox["unseen"], 0);
  }
  EXPECT_EQ(paths, (std::vector<std::string>{"INBOX", "Sent Mail", "Drafts", "Trash", "Junk"}));
  EXPECT_EQ(api().get("/v1/mailboxes").status, 401);
}

TEST_F(MailboxApiTest, CreatesRenamesAndDeletesFolders) {
  const auto created = api().post("/v1/mailboxes", {{"path", "Projects"}}, alice_user_.token);
  ASSERT_EQ(created.status, 200) << created.body.dump();
  const std::string id = created.body["id"];
  // mailbox(user, path) looks the id up by path, so this shows the create answer's id is the
  // listed one, and that renaming keeps it.
  EXPECT_EQ(mailbox(alice_user_, "Projects"), id);

  ASSERT_EQ(api().patch("/v1/mailboxes/" + id, {{"path", "Archive 2025"}}, alice_user_.token).status, 200);
  EXPECT_EQ(mailbox(alice_user_, "Archive 2025"), id);

  // A folder takes its messages with it.
  ASSERT_EQ(submit(bob_user_, message_body(bob_user_, {&alice_user_}, "filed")).status, 200);
  // Moves take {mailbox, uid} references; uid 1 is the one message delivered to this fresh INBOX.
  const auto moved = api().put(
      "/v1/mailboxes/messages",
      {{"destination", id}, {"batch", {{{"mailbox", mailbox(alice_user_, "INBOX")}, {"uid", 1}}}}}, alice_user_.token);
  ASSERT_EQ(moved.status, 200);
  EXPECT_EQ(mailbox_record(alice_user_, "Archive 2025")["total"], 1);
  // After the delete only the five main mailboxes remain, and the same id then answers 404.
  ASSERT_EQ(api().del("/v1/mailboxes/" + id, alice_user_.token).status, 200);
  EXPECT_EQ(api().get("/v1/mailboxes", alice_user_.token).body["results"].size(), 5u);
  EXPECT_EQ(api().del("/v1/mailboxes/" + id, alice_user_.token).status, 404);
}

// Folder names clash without regard to case, so inbox collides with INBOX; empty names and names
// holding a control character such as a tab are 400.
TEST_F(MailboxApiTest, RefusesMainMailboxChangesAndTakenOrBadNames) {
  ASSERT_EQ(api().post("/v1/mailboxes", {{"path", "Projects"}}, alice_user_.token).status, 200);
  struct Case {
    const char* path;
    int status;
  };
  for (const auto& [path, status] :
       {Case{"Projects", 409}, Case{"inbox", 409}, Case{"Sent Mail", 409}, Case{"", 400}, Case{"tab\there", 400}}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(api().post("/v1/mailboxes", {{"path", path}}, alice_user_.token).status, status);
  }
  // None of the five main mailboxes can be renamed or deleted; both answer 400, and the rename
  // carries an error message.
  for (const char* main : {"INBOX", "Sent Mail", "Drafts", "Trash", "Junk"}) {
    SCOPED_TRACE(main);
    const auto id = mailbox(alice_user_, main);
    const auto renamed = api().patch("/v1/mailboxes/" + id, {{"path", "Other"}}, alice_user_.token);
    EXPECT_EQ(renamed.status, 400);
    EXPECT_FALSE(renamed.error().empty());
    EXPECT_EQ(api().del("/v1/mailboxes/" + id, alice_user_.token).status, 400);
  }
}

// Each delivery adds an unseen message to the recipient's INBOX, while the sender's Sent Mail
// copies count as already seen.
TEST_F(MailboxApiTest, NewMailRaisesTheInboxUnseenCount) {
  ASSERT_EQ(submit(bob_user_, message_body(bob_user_, {&alice_user_}, "one")).status, 200);
  ASSERT_EQ(submit(bob_user_, message_body(bob_user_, {&alice_user_}, "two")).status, 200);
  const auto inbox = mailbox_record(alice_user_, "INBOX");
  EXPECT_EQ(inbox["total"], 2);
  EXPECT_EQ(inbox["unseen"], 2);
  const auto sent = mailbox_record(bob_user_, "Sent Mail");
  EXPECT_EQ(sent["total"], 2);
  EXPECT_EQ(sent["unseen"], 0);
}

// Deleting alice's account leaves bob's copies untouched: her message with its attachment stays in
// his INBOX and his reply to her stays in his Sent Mail.
TEST_F(MailboxApiTest, DeletingAnAccountTakesItsMailButNotItsCorrespondents) {
  auto body = message_body(alice_user_, {&bob_user_}, "before leaving");
  body["attachments"] = {{{"filename", "a.txt"}, {"content", "aGk="}, {"contentDisposition", "attachment"}}};
  ASSERT_EQ(submit(alice_user_, body).status, 200);
  ASSERT_EQ(submit(bob_user_, message_body(bob_user_, {&alice_user_}, "reply")).status, 200);
  ASSERT_EQ(api().del("/v1/users/profile", alice_user_.token).status, 200);

  // INBOX total 1 is alice's message alone, still unseen since bob never opened it.
  const auto inbox = mailbox_record(bob_user_, "INBOX");
  EXPECT_EQ(inbox["total"], 1);
  EXPECT_EQ(inbox["unseen"], 1);
  EXPECT_EQ(mailbox_record(bob_user_, "Sent Mail")["total"], 1);
  const auto kept = newest(bob_user_, "INBOX");
  EXPECT_EQ(kept["subject"], "before leaving");
  EXPECT_EQ(kept["attachments"].size(), 1u);
}

}  // namespace
}  // namespace velmor::server::testing
