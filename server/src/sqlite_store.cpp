// Accounts, two-factor state and sessions; addresses, settings and reservations are in
// sqlite_store_addresses.cpp.
#include "sqlite_store.h"

#include "sqlite_migrations.h"

namespace velmor::server {

namespace {

// Shared SELECT prefix for account reads. Its column order is what read_account indexes by, and
// its trailing space lets callers append "WHERE ..." directly, so any column added here must be
// added to read_account at the same position.
const std::string kAccountColumns =
    "SELECT id, username, name, password_hash, encrypted_seed_phrase, public_key, time_format, timezone, "
    "timezone_auto, authenticator_app, hidden_aliases, mailbox_positions, required_2fa, totp_secret, "
    "totp_pending_secret, totp_last_step, free_aliases_created FROM accounts ";

// Copies a row selected with kAccountColumns into an Account by column position, not by name. The
// integer flags timezone_auto and required_2fa become true for any non-zero value, and
// free_aliases_created is narrowed to int.
Account read_account(const SqliteStatement& row) {
  Account account;
  account.id = row.integer(0);
  account.username = row.text(1);
  account.name = row.text(2);
  account.password_hash = row.text(3);
  account.encrypted_seed_phrase = row.text(4);
  account.public_key = row.text(5);
  account.time_format = row.text(6);
  account.timezone = row.text(7);
  account.timezone_auto = row.integer(8) != 0;
  account.authenticator_app = row.text(9);
  account.hidden_aliases = row.text(10);
  account.mailbox_positions = row.text(11);
  account.required_2fa = row.integer(12) != 0;
  account.totp_secret = row.text(13);
  account.totp_pending_secret = row.text(14);
  account.totp_last_step = row.integer(15);
  account.free_aliases_created = static_cast<int>(row.integer(16));
  return account;
}

// Expects the columns id, account_id, user_agent, country, last_activity, expires_at in that
// order, as both find_session and list_sessions select them; they fill Session positionally. The
// token hash is never read back.
Session read_session(const SqliteStatement& row) {
  return Session{row.text(0), row.integer(1), row.text(2), row.text(3), row.integer(4), row.integer(5)};
}

}  // namespace

// The members are built in header order, so db_ opens the file before readers_ opens its kReaders
// connections to it. Migration then runs on the write connection before any method can be called.
SqliteStore::SqliteStore(const std::filesystem::path& data_dir)
    : db_(data_dir / kFileName), readers_(data_dir / kFileName, kReaders) {
  migrate(db_);
}

// A name is taken when any address already uses it or an open reservation that has not expired
// holds it. A reservation whose expires_at equals now no longer counts. except_reservation lets
// pay_reservation ignore the hold it is paying for. UNION ALL suffices because one row of either
// kind is enough to answer.
bool SqliteStore::name_free_locked(const std::string& local_part, std::int64_t now,
                                   const std::string& except_reservation) {
  auto taken = db_.prepare(
      "SELECT 1 FROM addresses WHERE local_part = ?1 UNION ALL "
      "SELECT 1 FROM reservations WHERE local_part = ?1 AND state = 'open' AND expires_at > ?2 AND id != ?3");
  taken.bind_all(local_part, now, except_reservation);
  return !taken.step();
}

// The answer holds only at the moment of the check. create_account, create_alias and
// create_reservation check again inside their own transactions rather than trusting it.
bool SqliteStore::is_name_free(const std::string& local_part, std::int64_t now) {
  std::lock_guard lock(mutex_);
  return name_free_locked(local_part, now, "");
}

// The check and every insert share one transaction under mutex_, so two requests for the same
// username cannot both succeed. A taken name returns before commit. The account gets a main
// address (main = 1) whose local part is the username, plus one mailbox per requested path.
std::optional<AccountId> SqliteStore::create_account(const NewAccount& account, std::int64_t now) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  if (!name_free_locked(account.username, now, "")) return std::nullopt;
  db_.prepare(
         "INSERT INTO accounts (username, name, password_hash, encrypted_seed_phrase, public_key, created_at) "
         "VALUES (?, ?, ?, ?, ?, ?)")
      .bind_all(account.username, account.name, account.password_hash, account.encrypted_seed_phrase,
                account.public_key, now)
      .run();
  // Read right after the accounts insert, because the address and mailbox inserts below would
  // change the last inserted rowid.
  const AccountId id = db_.last_insert_id();
  db_.prepare(
         "INSERT INTO addresses (account_id, local_part, name, main, public_key, created_at) "
         "VALUES (?, ?, ?, 1, ?, ?)")
      .bind_all(id, account.username, account.name, account.public_key, now)
      .run();
  for (const auto& path : account.mailboxes) {
    db_.prepare("INSERT INTO mailboxes (account_id, path, created_at) VALUES (?, ?, ?)").bind_all(id, path, now).run();
  }
  transaction.commit();
  return id;
}

// Reads through a leased read-only connection without taking mutex_, so it does not wait behind
// writes. The lookups by username and public key below use the write connection under the lock
// instead.
std::optional<Account> SqliteStore::find_account(AccountId id) {
  auto reader = readers_.lease();
  auto row = reader->prepare(kAccountColumns + "WHERE id = ?");
  row.bind_all(id);
  if (!row.step()) return std::nullopt;
  return read_account(row);
}

std::optional<Account> SqliteStore::find_account_by_username(const std::string& username) {
  std::lock_guard lock(mutex_);
  auto row = db_.prepare(kAccountColumns + "WHERE username = ?");
  row.bind_all(username);
  if (!row.step()) return std::nullopt;
  return read_account(row);
}

// Several accounts may share a public key. ORDER BY id LIMIT 1 returns the one with the lowest id.
std::optional<Account> SqliteStore::find_account_by_public_key(const std::string& public_key) {
  std::lock_guard lock(mutex_);
  auto row = db_.prepare(kAccountColumns + "WHERE public_key = ? ORDER BY id LIMIT 1");
  row.bind_all(public_key);
  if (!row.step()) return std::nullopt;
  return read_account(row);
}

void SqliteStore::set_password(AccountId id, const std::string& password_hash) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  db_.prepare("UPDATE accounts SET password_hash = ? WHERE id = ?").bind_all(password_hash, id).run();
  transaction.commit();
}

void SqliteStore::set_password_and_phrase(AccountId id, const std::string& password_hash,
                                          const std::string& encrypted_seed_phrase) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  db_.prepare("UPDATE accounts SET password_hash = ?, encrypted_seed_phrase = ? WHERE id = ?")
      .bind_all(password_hash, encrypted_seed_phrase, id)
      .run();
  transaction.commit();
}

// Only the fields set in change are written. For example, a change carrying only a timezone alters
// that one column and leaves the addresses alone. A new name is also copied to the main address,
// so account and main address keep the same display name.
void SqliteStore::update_profile(AccountId id, const ProfileChange& change) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  // COALESCE keeps a column when its new value is NULL, that is, not given.
  db_.prepare(
         "UPDATE accounts SET name = COALESCE(?, name), time_format = COALESCE(?, time_format), "
         "timezone_auto = COALESCE(?, timezone_auto), timezone = COALESCE(?, timezone), "
         "authenticator_app = COALESCE(?, authenticator_app), hidden_aliases = COALESCE(?, hidden_aliases), "
         "mailbox_positions = COALESCE(?, mailbox_positions) WHERE id = ?")
      .bind_all(change.name, change.time_format, change.timezone_auto, change.timezone, change.authenticator_app,
                change.hidden_aliases, change.mailbox_positions, id)
      .run();
  if (change.name) {
    db_.prepare("UPDATE addresses SET name = ? WHERE account_id = ? AND main = 1").bind_all(*change.name, id).run();
  }
  transaction.commit();
}

void SqliteStore::delete_account(AccountId id) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  // Everything the account owns goes with it (ON DELETE CASCADE).
  db_.prepare("DELETE FROM accounts WHERE id = ?").bind_all(id).run();
  transaction.commit();
}

// The secret only waits in totp_pending_secret; it takes no effect until enable_totp moves it.
void SqliteStore::set_totp_pending(AccountId id, const std::string& sealed_secret) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  db_.prepare("UPDATE accounts SET totp_pending_secret = ? WHERE id = ?").bind_all(sealed_secret, id).run();
  transaction.commit();
}

// Moves the pending secret into place, clears the pending column, turns on required_2fa and
// records step as already used, so the code that confirmed the setup cannot be replayed through
// use_totp_step. A second call changes nothing, because the pending secret is already cleared.
void SqliteStore::enable_totp(AccountId id, std::int64_t step) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  db_.prepare(
         "UPDATE accounts SET totp_secret = totp_pending_secret, totp_pending_secret = '', required_2fa = 1, "
         "totp_last_step = ? WHERE id = ? AND totp_pending_secret != ''")
      .bind_all(step, id)
      .run();
  transaction.commit();
}

// Resets all two-factor state at once, including any pending secret and the stored authenticator
// app name.
void SqliteStore::disable_totp(AccountId id) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  db_.prepare(
         "UPDATE accounts SET totp_secret = '', totp_pending_secret = '', required_2fa = 0, authenticator_app = '' "
         "WHERE id = ?")
      .bind_all(id)
      .run();
  transaction.commit();
}

// Accepts a step only if it is strictly later than the last one recorded, so each code works at
// most once. For example, with totp_last_step 100, step 100 or 99 returns false, while step 101
// returns true and becomes the new last step. An unknown account also returns false.
bool SqliteStore::use_totp_step(AccountId id, std::int64_t step) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  db_.prepare("UPDATE accounts SET totp_last_step = ?1 WHERE id = ?2 AND totp_last_step < ?1").bind_all(step, id).run();
  const bool used = db_.changes() == 1;
  transaction.commit();
  return used;
}

// created_at and last_activity both take ?6, session.now, so a new session starts out as just
// active.
void SqliteStore::create_session(const NewSession& session) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  db_.prepare(
         "INSERT INTO sessions (id, account_id, token_hash, user_agent, country, created_at, last_activity, "
         "expires_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6, ?7)")
      .bind_all(session.id, session.account_id, session.token_hash, session.user_agent, session.country, session.now,
                session.expires_at)
      .run();
  transaction.commit();
}

// Matches by token hash on a read-only connection and skips sessions whose expires_at is not after
// now. An expired session reads as absent even before it is removed.
std::optional<Session> SqliteStore::find_session(const std::string& token_hash, std::int64_t now) {
  auto reader = readers_.lease();
  auto row = reader->prepare(
      "SELECT id, account_id, user_agent, country, last_activity, expires_at FROM sessions "
      "WHERE token_hash = ? AND expires_at > ?");
  row.bind_all(token_hash, now);
  if (!row.step()) return std::nullopt;
  return read_session(row);
}

// Updates by session id alone; it checks neither expiry nor the owning account.
void SqliteStore::touch_session(const std::string& session_id, std::int64_t now) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  db_.prepare("UPDATE sessions SET last_activity = ? WHERE id = ?").bind_all(now, session_id).run();
  transaction.commit();
}

// Unexpired sessions, most recently active first; id breaks ties so the order is stable.
std::vector<Session> SqliteStore::list_sessions(AccountId account_id, std::int64_t now) {
  std::lock_guard lock(mutex_);
  auto row = db_.prepare(
      "SELECT id, account_id, user_agent, country, last_activity, expires_at FROM sessions "
      "WHERE account_id = ? AND expires_at > ? ORDER BY last_activity DESC, id");
  row.bind_all(account_id, now);
  std::vector<Session> sessions;
  while (row.step()) sessions.push_back(read_session(row));
  return sessions;
}

// The account_id condition makes ids belonging to other accounts, or unknown ids, delete nothing
// without any error. All deletions commit together.
void SqliteStore::delete_sessions(AccountId account_id, const std::vector<std::string>& session_ids) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  for (const auto& id : session_ids) {
    db_.prepare("DELETE FROM sessions WHERE id = ? AND account_id = ?").bind_all(id, account_id).run();
  }
  transaction.commit();
}

}  // namespace velmor::server
