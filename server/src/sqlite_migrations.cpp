/*
 * Holds the schema as an ordered list of numbered SQL scripts and brings a database forward by
 * running each script newer than its user_version. Each script runs with its version bump in one
 * transaction, so a failure leaves the database at the last completed version, and the next run
 * starts from there. A stored version above the newest known one is refused before anything runs.
 * Version 1 creates accounts, sessions, addresses and related tables. Version 2 adds messages,
 * with trigger-kept mailbox counts and a trigram search index. Version 3 adds an index that
 * version 4 drops again when it re-keys the search index by mailbox.
 */
#include "sqlite_migrations.h"

#include <array>
#include <string>

#include "store.h"

namespace velmor::server {

namespace {

// One step of the schema. In version 4, a search entry's rowid is (mailbox_id << 32) + uid. For
// mailbox 3, uid 7, that is 3 * 4294967296 + 7 = 12884901895, so mailbox 3 owns rowids 12884901888
// to 17179869183. Triggers re-key an entry on a move and remove it on a delete.
struct Migration {
  // Must rise along the array: migrate() runs entries in array order, skips those at or below the
  // stored version, and treats the last entry's version as the newest.
  int version;
  // Several statements run through execute() with no parameters. In the version 2 count triggers,
  // (seen = 0) is 1 or 0. Marking an unseen message seen in the same mailbox first subtracts total
  // 1 and unseen 1, then adds total 1 and unseen 0, a net change of unseen -1. An update that
  // changes nothing nets zero.
  const char* sql;
};

// Append only: a migration that has shipped never changes.
constexpr std::array kMigrations{
    Migration{1, R"sql(
CREATE TABLE accounts (
  id INTEGER PRIMARY KEY,
  username TEXT NOT NULL UNIQUE COLLATE NOCASE,
  name TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  encrypted_seed_phrase TEXT NOT NULL,
  public_key TEXT NOT NULL,
  time_format TEXT NOT NULL DEFAULT '24h',
  timezone TEXT NOT NULL DEFAULT '',
  timezone_auto INTEGER NOT NULL DEFAULT 1,
  authenticator_app TEXT NOT NULL DEFAULT '',
  hidden_aliases TEXT NOT NULL DEFAULT '[]',
  mailbox_positions TEXT NOT NULL DEFAULT '[]',
  required_2fa INTEGER NOT NULL DEFAULT 0,
  totp_secret TEXT NOT NULL DEFAULT '',
  totp_pending_secret TEXT NOT NULL DEFAULT '',
  totp_last_step INTEGER NOT NULL DEFAULT 0,
  free_aliases_created INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE INDEX accounts_by_public_key ON accounts(public_key);

CREATE TABLE sessions (
  id TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  token_hash TEXT NOT NULL UNIQUE,
  user_agent TEXT NOT NULL,
  country TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  last_activity INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE INDEX sessions_by_account ON sessions(account_id);

-- One namespace for every address of the mail domain: main addresses, aliases, short addresses.
CREATE TABLE addresses (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  local_part TEXT NOT NULL UNIQUE COLLATE NOCASE,
  name TEXT NOT NULL,
  note TEXT,
  active INTEGER NOT NULL DEFAULT 1,
  main INTEGER NOT NULL DEFAULT 0,
  public_key TEXT NOT NULL,
  derive_path INTEGER,
  subscription_ended INTEGER,
  price_id TEXT,
  created_at INTEGER NOT NULL
);
CREATE INDEX addresses_by_account ON addresses(account_id);

-- Messages of the next schema version refer to (mailbox id, uid); next_uid numbers them.
CREATE TABLE mailboxes (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  path TEXT NOT NULL,
  next_uid INTEGER NOT NULL DEFAULT 1,
  created_at INTEGER NOT NULL,
  UNIQUE (account_id, path)
);

CREATE TABLE autoreplies (
  account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
  record TEXT NOT NULL
);

CREATE TABLE devices (
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  device_id TEXT NOT NULL,
  push_token TEXT NOT NULL,
  platform TEXT NOT NULL,
  notifications TEXT NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (account_id, device_id)
);

CREATE TABLE reservations (
  id TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  local_part TEXT NOT NULL COLLATE NOCASE,
  name TEXT NOT NULL,
  public_key TEXT NOT NULL,
  derive_path INTEGER NOT NULL,
  price_id TEXT NOT NULL,
  period_days INTEGER NOT NULL,
  success_url TEXT NOT NULL,
  cancel_url TEXT NOT NULL,
  state TEXT NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE INDEX reservations_by_local_part ON reservations(local_part);
)sql"},
    Migration{2, R"sql(
-- One row per stored copy: every recipient account and the sender hold their own. A move changes
-- mailbox_id and uid but keeps the row, so attachments, the search index and draft references follow.
CREATE TABLE messages (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  mailbox_id INTEGER NOT NULL REFERENCES mailboxes(id) ON DELETE CASCADE,
  uid INTEGER NOT NULL,
  thread TEXT NOT NULL,
  address_id TEXT,
  sender TEXT NOT NULL,
  to_list TEXT NOT NULL,
  cc_list TEXT NOT NULL,
  bcc_list TEXT NOT NULL,
  subject TEXT NOT NULL,
  intro TEXT NOT NULL,
  html TEXT NOT NULL,
  text TEXT NOT NULL,
  date TEXT NOT NULL,
  idate INTEGER NOT NULL,
  seen INTEGER NOT NULL DEFAULT 0,
  flagged INTEGER NOT NULL DEFAULT 0,
  encrypted INTEGER NOT NULL DEFAULT 0,
  encryption_type TEXT NOT NULL DEFAULT '',
  secret TEXT NOT NULL DEFAULT '',
  encrypted_content TEXT,
  draft_id INTEGER REFERENCES messages(id) ON DELETE SET NULL,
  UNIQUE (mailbox_id, uid)
);
CREATE INDEX messages_by_date ON messages(mailbox_id, idate, uid);
CREATE INDEX messages_by_thread ON messages(account_id, thread);
CREATE INDEX messages_by_draft ON messages(draft_id);

-- Counts kept by the database itself, so that the mailbox list and a page's total cost no scan.
ALTER TABLE mailboxes ADD COLUMN total INTEGER NOT NULL DEFAULT 0;
ALTER TABLE mailboxes ADD COLUMN unseen INTEGER NOT NULL DEFAULT 0;
CREATE TRIGGER messages_count_insert AFTER INSERT ON messages BEGIN
  UPDATE mailboxes SET total = total + 1, unseen = unseen + (new.seen = 0) WHERE id = new.mailbox_id;
END;
CREATE TRIGGER messages_count_delete AFTER DELETE ON messages BEGIN
  UPDATE mailboxes SET total = total - 1, unseen = unseen - (old.seen = 0) WHERE id = old.mailbox_id;
END;
CREATE TRIGGER messages_count_update AFTER UPDATE OF mailbox_id, seen ON messages BEGIN
  UPDATE mailboxes SET total = total - 1, unseen = unseen - (old.seen = 0) WHERE id = old.mailbox_id;
  UPDATE mailboxes SET total = total + 1, unseen = unseen + (new.seen = 0) WHERE id = new.mailbox_id;
END;

CREATE TABLE attachments (
  message_id INTEGER NOT NULL REFERENCES messages(id) ON DELETE CASCADE,
  id TEXT NOT NULL,
  filename TEXT NOT NULL,
  content_type TEXT NOT NULL,
  size INTEGER NOT NULL,
  disposition TEXT NOT NULL,
  cid TEXT NOT NULL,
  content BLOB NOT NULL,
  PRIMARY KEY (message_id, id)
);

-- Subject, addresses, names and plain text of each message row (same rowid). Trigrams match any
-- substring of three characters or more, punctuation included.
CREATE VIRTUAL TABLE message_search USING fts5(content, tokenize = 'trigram');
CREATE TRIGGER messages_unindex AFTER DELETE ON messages BEGIN
  DELETE FROM message_search WHERE rowid = old.id;
END;

CREATE TABLE encrypted_contents (
  key TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  sender TEXT NOT NULL,
  recipients TEXT NOT NULL,
  content TEXT NOT NULL,
  hint TEXT NOT NULL,
  expires_at INTEGER NOT NULL
);

-- Mail for other domains, kept until a relay is configured.
CREATE TABLE outbound (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  message_id INTEGER REFERENCES messages(id) ON DELETE SET NULL,
  recipient TEXT NOT NULL,
  link_token TEXT,
  created_at INTEGER NOT NULL
);

CREATE TABLE correspondents (
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  address TEXT NOT NULL COLLATE NOCASE,
  name TEXT NOT NULL,
  last_used INTEGER NOT NULL,
  PRIMARY KEY (account_id, address)
);

-- Senders already answered automatically, per period start.
CREATE TABLE autoreplies_sent (
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  sender TEXT NOT NULL COLLATE NOCASE,
  period_start TEXT NOT NULL,
  PRIMARY KEY (account_id, sender, period_start)
);
)sql"},
    Migration{3, R"sql(
-- Entries (mailbox_id, rowid): whether a search match lies in a mailbox is one lookup each.
CREATE INDEX messages_by_mailbox ON messages(mailbox_id);
)sql"},
    Migration{4, R"sql(
-- The search index keyed by mailbox: rowid (mailbox_id << 32) + uid, so that the entries of one mailbox
-- form one rowid range and a search reads that mailbox's postings alone, not those of every account.
-- A move re-keys the entry, a delete removes it, both by trigger in the writing transaction.
DROP TRIGGER messages_unindex;
DROP INDEX messages_by_mailbox;
CREATE VIRTUAL TABLE mailbox_search USING fts5(content, tokenize = 'trigram');
INSERT INTO mailbox_search (rowid, content)
  SELECT (m.mailbox_id << 32) + m.uid, s.content FROM messages m JOIN message_search s ON s.rowid = m.id ORDER BY 1;
-- Merged into one segment, as the bulk insert leaves several.
INSERT INTO mailbox_search (mailbox_search) VALUES ('optimize');
DROP TABLE message_search;
ALTER TABLE mailbox_search RENAME TO message_search;
CREATE TRIGGER messages_unindex AFTER DELETE ON messages BEGIN
  DELETE FROM message_search WHERE rowid = (old.mailbox_id << 32) + old.uid;
END;
CREATE TRIGGER messages_reindex AFTER UPDATE OF mailbox_id, uid ON messages
WHEN new.mailbox_id != old.mailbox_id OR new.uid != old.uid BEGIN
  UPDATE message_search SET rowid = (new.mailbox_id << 32) + new.uid WHERE rowid = (old.mailbox_id << 32) + old.uid;
END;
)sql"},
};

int user_version(SqliteDatabase& db) {
  auto statement = db.prepare("PRAGMA user_version");
  // A fresh file reports 0, so every migration up to the target runs.
  return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
}

}  // namespace

// The target is the newest version, taken from the last entry.
void migrate(SqliteDatabase& db) { migrate(db, kMigrations.back().version); }

void migrate(SqliteDatabase& db, int up_to_version) {
  const int current = user_version(db);
  // Checked before any transaction starts, so a refused database is left untouched.
  if (current > kMigrations.back().version) {
    throw StorageError("the database has schema version " + std::to_string(current) + ", newer than this server knows");
  }
  for (const auto& migration : kMigrations) {
    // With stored version 2 and target 4, migrations 3 and 4 run. With stored version 2 and target
    // 1, nothing runs, because there is no step down.
    if (migration.version <= current || migration.version > up_to_version) continue;
    SqliteTransaction transaction(db);
    db.execute(migration.sql);
    // Set inside the same transaction, so the script and the new version commit together or not at
    // all.
    db.execute("PRAGMA user_version = " + std::to_string(migration.version));
    // If a script throws, the transaction's destructor rolls back this step and the error
    // propagates. Earlier steps stay committed.
    transaction.commit();
  }
}

}  // namespace velmor::server
