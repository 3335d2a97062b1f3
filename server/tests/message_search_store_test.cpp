// The storage layer's search index: a database written by the earlier layout is migrated and stays
// searchable, and deliveries, moves and deletes keep the index in step with the messages they change.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "accounts.h"
#include "sqlite_migrations.h"
#include "sqlite_store.h"
#include "test_support/temp_dir.h"

namespace velmor::server::testing {
namespace {

std::vector<std::string> subjects(const MessagePage& page) {
  std::vector<std::string> found;
  for (const auto& message : page.messages) found.push_back(message.subject);
  return found;
}

class MessageSearchStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return dir_.path() / SqliteStore::kFileName; }

  // Subjects of the first page of the search, newest first; checks that the total agrees.
  static std::vector<std::string> search(SqliteStore& store, AccountId account, MailboxId mailbox,
                                         const std::string& text) {
    const auto page = store.list_messages(account, {mailbox, text, std::nullopt, 50});
    if (!page) {
      ADD_FAILURE() << "mailbox " << mailbox << " is not the account's";
      return {};
    }
    EXPECT_EQ(page->total, static_cast<std::int64_t>(page->messages.size())) << text;
    return subjects(*page);
  }

  static AccountId create_account(SqliteStore& store, const std::string& username) {
    NewAccount account{username, username, "hash", "phrase", "key-" + username, {}};
    account.mailboxes.assign(std::begin(Accounts::kMainMailboxes), std::end(Accounts::kMainMailboxes));
    return *store.create_account(account, 1);
  }

  static MessageRef deliver(SqliteStore& store, AccountId account, const std::string& path, const std::string& subject,
                            std::int64_t idate) {
    StoredMessage message;
    message.thread = subject;
    message.subject = subject;
    message.idate = idate;
    Delivery delivery;
    delivery.copies.push_back({account, path, message, subject + "\nsender@example.org"});
    return store.deliver(delivery, idate).front();
  }

  TempDir dir_;
};

TEST_F(MessageSearchStoreTest, DatabaseOfTheEarlierLayoutIsSearchableAfterTheUpgrade) {
  // Two accounts' mailboxes as the earlier server wrote them: index entries keyed by message row,
  // rows interleaved across mailboxes.
  {
    SqliteDatabase db(file());
    migrate(db, 3);
    db.execute(R"sql(
INSERT INTO accounts (id, username, name, password_hash, encrypted_seed_phrase, public_key, created_at)
  VALUES (1, 'alice', 'Alice', 'h', 'p', 'ka', 0), (2, 'bob', 'Bob', 'h', 'p', 'kb', 0);
INSERT INTO mailboxes (id, account_id, path, next_uid, created_at)
  VALUES (1, 1, 'INBOX', 3, 0), (2, 1, 'Archive', 2, 0), (3, 2, 'INBOX', 2, 0);
INSERT INTO messages (id, account_id, mailbox_id, uid, thread, sender, to_list, cc_list, bcc_list, subject, intro,
                      html, text, date, idate)
  VALUES (1, 2, 3, 1, 't1', '{}', '[]', '[]', '[]', 'Invoice to Bob', '', '', '', '', 150),
         (2, 1, 2, 1, 't2', '{}', '[]', '[]', '[]', 'Old invoice', '', '', '', '', 50),
         (3, 1, 1, 1, 't3', '{}', '[]', '[]', '[]', 'Invoice for March', '', '', '', '', 100),
         (4, 1, 1, 2, 't4', '{}', '[]', '[]', '[]', 'Lunch plans', '', '', '', '', 200);
INSERT INTO message_search (rowid, content)
  VALUES (1, 'Invoice to Bob'), (2, 'Old invoice'), (3, 'Invoice for March'), (4, 'Lunch plans');
)sql");
  }
  SqliteStore store(dir_.path());

  const struct {
    AccountId account;
    MailboxId mailbox;
    std::string search;
    std::vector<std::string> found;
  } cases[] = {
      {1, 1, "invoice", {"Invoice for March"}},
      {1, 2, "invoice", {"Old invoice"}},
      {2, 3, "invoice", {"Invoice to Bob"}},
      {1, 1, "pl", {"Lunch plans"}},
      {1, 1, "MARCH", {"Invoice for March"}},
      {2, 3, "march", {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.search + " in mailbox " + std::to_string(test.mailbox));
    EXPECT_EQ(search(store, test.account, test.mailbox, test.search), test.found);
  }

  // The triggers of the new layout work on the migrated entries.
  ASSERT_TRUE(store.move_messages(1, {{{1, 1}}, {}}, 2));
  EXPECT_EQ(search(store, 1, 1, "invoice"), std::vector<std::string>{});
  EXPECT_EQ(search(store, 1, 2, "invoice"), (std::vector<std::string>{"Invoice for March", "Old invoice"}));
  ASSERT_TRUE(store.delete_message(2, {3, 1}));
  EXPECT_EQ(search(store, 2, 3, "invoice"), std::vector<std::string>{});
}

TEST_F(MessageSearchStoreTest, DeliveriesMovesAndDeletesKeepTheIndexInStep) {
  SqliteStore store(dir_.path());
  const auto alice = create_account(store, "alice");
  const auto inbox = store.find_mailbox_by_path(alice, "INBOX")->id;
  const auto trash = store.find_mailbox_by_path(alice, "Trash")->id;
  const auto report = deliver(store, alice, "INBOX", "quarterly report", 10);
  deliver(store, alice, "INBOX", "weekly report", 20);
  EXPECT_EQ(search(store, alice, inbox, "report"), (std::vector<std::string>{"weekly report", "quarterly report"}));

  const auto moved = store.move_messages(alice, {{report}, {}}, trash);
  ASSERT_TRUE(moved);
  EXPECT_EQ(search(store, alice, inbox, "report"), std::vector<std::string>{"weekly report"});
  EXPECT_EQ(search(store, alice, trash, "report"), std::vector<std::string>{"quarterly report"});
  EXPECT_EQ(search(store, alice, trash, "rt"), std::vector<std::string>{"quarterly report"});

  ASSERT_TRUE(store.delete_message(alice, moved->front()));
  EXPECT_EQ(search(store, alice, trash, "report"), std::vector<std::string>{});

  // A deleted mailbox takes its entries along: the next mailbox may get the same id, and its first
  // message the same uid, hence the same index key.
  const auto projects = store.create_mailbox(alice, "Projects", 30)->id;
  deliver(store, alice, "Projects", "project report", 30);
  ASSERT_TRUE(store.delete_mailbox(alice, projects));
  const auto later = store.create_mailbox(alice, "Later", 40)->id;
  ASSERT_EQ(later, projects);
  EXPECT_EQ(search(store, alice, later, "report"), std::vector<std::string>{});
  deliver(store, alice, "Later", "later memo", 40);
  EXPECT_EQ(search(store, alice, later, "report"), std::vector<std::string>{});
  EXPECT_EQ(search(store, alice, later, "memo"), std::vector<std::string>{"later memo"});

  // So does a deleted account, whose mailbox ids the next account gets.
  const auto bob = create_account(store, "bob");
  const auto bob_inbox = store.find_mailbox_by_path(bob, "INBOX")->id;
  deliver(store, bob, "INBOX", "bob's report", 50);
  store.delete_account(bob);
  const auto carol = create_account(store, "carol");
  const auto carol_inbox = store.find_mailbox_by_path(carol, "INBOX")->id;
  ASSERT_EQ(carol_inbox, bob_inbox);
  deliver(store, carol, "INBOX", "carol's memo", 60);
  EXPECT_EQ(search(store, carol, carol_inbox, "report"), std::vector<std::string>{});
}

TEST_F(MessageSearchStoreTest, RareTrigramsFindWhatTheWholeTextFinds) {
  // Enough messages sharing a sender and a word that their trigrams count as common, beside a few
  // whose rare trigrams select candidates that are then checked against the whole text.
  SqliteStore store(dir_.path());
  const auto alice = create_account(store, "alice");
  const auto inbox = store.find_mailbox_by_path(alice, "INBOX")->id;
  constexpr int kCommon = 150;
  for (int i = 0; i < kCommon; ++i) deliver(store, alice, "INBOX", "note " + std::to_string(i), i);
  const std::vector<std::string> rare{"Café ÉTÉ à Paris", "her42 and 42@home", "mail to her42@home",
                                      "Quote \"this\" now", "aaa once",  "🎉 party at noon"};
  for (std::size_t i = 0; i < rare.size(); ++i) {
    deliver(store, alice, "INBOX", rare[i], kCommon + static_cast<std::int64_t>(i));
  }

  const struct {
    std::string search;
    std::vector<std::string> found;
  } cases[] = {
      {"été", {"Café ÉTÉ à Paris"}},
      {"CAFÉ été", {"Café ÉTÉ à Paris"}},
      {"r42@", {"mail to her42@home"}},  // "r42" and "42@" apart do not make "r42@"
      {"R42@HOME", {"mail to her42@home"}},
      {"\"this\"", {"Quote \"this\" now"}},
      {"aaaa", {}},
      {"🎉 PA", {"🎉 party at noon"}},
      {"noon\nsender@", {"🎉 party at noon"}},  // across the subject and the address
      {"zzz", {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.search);
    EXPECT_EQ(search(store, alice, inbox, test.search), test.found);
  }

  // Texts whose every trigram is common: the whole index phrase.
  for (const std::string common : {"sender@example", "NOTE "}) {
    SCOPED_TRACE(common);
    const auto page = store.list_messages(alice, {inbox, common, std::nullopt, 50});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->total, common == "NOTE " ? kCommon : kCommon + static_cast<std::int64_t>(rare.size()));
  }
}

TEST_F(MessageSearchStoreTest, MailboxWithoutUidsLeftRefusesMoreMail) {
  SqliteStore store(dir_.path());
  const auto alice = create_account(store, "alice");
  const auto inbox = store.find_mailbox_by_path(alice, "INBOX")->id;
  {
    // The largest uid that fits the index key beside the mailbox id, then one past it.
    SqliteDatabase db(file());
    db.prepare("UPDATE mailboxes SET next_uid = 4294967295 WHERE id = ?").bind_all(inbox).run();
  }
  deliver(store, alice, "INBOX", "last uid", 1);
  EXPECT_THROW(deliver(store, alice, "INBOX", "one too many", 2), StorageError);
  EXPECT_EQ(search(store, alice, inbox, "uid"), std::vector<std::string>{"last uid"});
  // The key of a next uid would be that of the next mailbox's first message.
  EXPECT_EQ(search(store, alice, inbox + 1, "one too many"), std::vector<std::string>{});
}

}  // namespace
}  // namespace velmor::server::testing
