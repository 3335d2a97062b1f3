/*
 * Wraps one SQLite connection. SqliteDatabase opens the file and keeps each prepared statement,
 * keyed by its SQL text, until it is destroyed. It hands out SqliteStatement views that bind, step
 * and read a cached statement, and reset it on destruction. Every engine error becomes a
 * StorageError. Full-text tokenizers are created once per name and kept. SqliteTransaction wraps
 * writes in BEGIN IMMEDIATE and rolls back unless commit() ran.
 */
#include "sqlite_database.h"

#include <sqlite3.h>

#include "store.h"

namespace velmor::server {

namespace {

// The engine's message names the failing operation, never bound values, so it may go into a log.
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
  throw StorageError(std::string(what) + ": " + sqlite3_errmsg(db));
}

void check(sqlite3* db, int code, std::string_view what) {
  if (code != SQLITE_OK) fail(db, what);
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}

SqliteStatement::~SqliteStatement() {
  // Resetting and then clearing the bindings returns the shared cached statement to its start.
  // Without this, the next use of the same SQL would resume mid-result or still carry old
  // parameters.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
  check(db_, sqlite3_bind_int64(statement_, index, value), "bind");
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's buffer need not
  // outlive bind().
  check(db_, sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8), "bind");
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::nullopt_t) {
  check(db_, sqlite3_bind_null(statement_, index), "bind");
  return *this;
}

SqliteStatement& SqliteStatement::bind_blob(int index, std::string_view bytes) {
  check(db_, sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT), "bind");
  return *this;
}

bool SqliteStatement::step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  // fail() does not return, so nothing follows it. SQLITE_BUSY after the busy timeout also ends
  // here.
  fail(db_, "step");
}

void SqliteStatement::run() {
  while (step()) {
  }
}

bool SqliteStatement::is_null(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

std::int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string SqliteStatement::text(int column) const {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  // A NULL column gives an empty string here; use optional_text() to tell NULL from ''.
  if (data == nullptr) return {};
  // The length is read after sqlite3_column_text, so it matches the converted text and keeps any
  // embedded NUL bytes.
  return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::string SqliteStatement::blob(int column) const {
  const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  if (data == nullptr) return {};
  return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::optional<std::int64_t> SqliteStatement::optional_integer(int column) const {
  if (is_null(column)) return std::nullopt;
  return integer(column);
}

std::optional<std::string> SqliteStatement::optional_text(int column) const {
  if (is_null(column)) return std::nullopt;
  return text(column);
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, Access access) {
  // Without SQLITE_OPEN_CREATE, a read-only open of a missing file fails here.
  const int mode = access == Access::kReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // NOMUTEX drops SQLite's own locking on this connection, which relies on the owner serialising
  // all use.
  const int code = sqlite3_open_v2(file.c_str(), &db_, mode | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    // db_ is null only when SQLite could not allocate a handle. Otherwise the handle must still be
    // closed after a failed open.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw StorageError("cannot open " + file.string() + ": " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
  if (access == Access::kReadOnly) return;
  try {
    execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;");
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

SqliteDatabase::~SqliteDatabase() {
  // Tokenizers and statements are freed before the close, because SQLite will not close a
  // connection that still has unfinalized statements.
  for (const auto& [name, tokenizer] : tokenizers_) tokenizer.methods->xDelete(tokenizer.instance);
  for (const auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

SqliteStatement SqliteDatabase::prepare(const std::string& sql) {
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    sqlite3_stmt* statement = nullptr;
    check(db_,
          sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size() + 1), SQLITE_PREPARE_PERSISTENT, &statement,
                             nullptr),
          "prepare");
    // Each SQL text has a single statement, so two SqliteStatements for the same text alive at
    // once would step and reset the same handle.
    found = statements_.emplace(sql, statement).first;
  }
  return SqliteStatement(db_, found->second);
}

void SqliteDatabase::execute(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // error stays null when sqlite3_exec fails without a message.
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw StorageError("execute: " + message);
  }
}

std::int64_t SqliteDatabase::last_insert_id() const { return sqlite3_last_insert_rowid(db_); }

int SqliteDatabase::changes() const { return sqlite3_changes(db_); }

SqliteDatabase::Tokenizer& SqliteDatabase::find_tokenizer(const std::string& name) {
  if (const auto found = tokenizers_.find(name); found != tokenizers_.end()) return found->second;
  // The full-text engine hands out its interface through a pointer-typed query parameter.
  fts5_api* api = nullptr;
  sqlite3_stmt* query = nullptr;
  check(db_, sqlite3_prepare_v2(db_, "SELECT fts5(?1)", -1, &query, nullptr), "prepare");
  sqlite3_bind_pointer(query, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
  sqlite3_step(query);
  sqlite3_finalize(query);
  if (api == nullptr) throw StorageError("tokenize: no full-text engine");

  // The method table sits on the heap, so its address does not change when the Tokenizer moves
  // into the map.
  Tokenizer tokenizer{std::make_unique<fts5_tokenizer>(), nullptr};
  void* context = nullptr;
  check(db_, api->xFindTokenizer(api, name.c_str(), &context, tokenizer.methods.get()), "find tokenizer");
  check(db_, tokenizer.methods->xCreate(context, nullptr, 0, &tokenizer.instance), "create tokenizer");
  // References into std::map stay valid across later insertions, so the returned tokenizer can be
  // used after other names are added.
  return tokenizers_.emplace(name, std::move(tokenizer)).first->second;
}

void SqliteDatabase::tokenize(const std::string& tokenizer, std::string_view text,
                              const std::function<void(std::string_view token)>& each) {
  auto& found = find_tokenizer(tokenizer);
  // A lambda without captures converts to the plain function pointer that xTokenize expects. The
  // std::function reaches it through the context pointer, and the ignored arguments are flags and
  // byte offsets.
  const auto emit = [](void* target, int, const char* token, int size, int, int) {
    (*static_cast<const std::function<void(std::string_view)>*>(target))(
        std::string_view(token, static_cast<std::size_t>(size)));
    return SQLITE_OK;
  };
  check(db_,
        found.methods->xTokenize(found.instance, const_cast<std::function<void(std::string_view)>*>(&each),
                                 FTS5_TOKENIZE_DOCUMENT, text.data(), static_cast<int>(text.size()), emit),
        "tokenize");
}

// IMMEDIATE takes the write lock at once, so contention surfaces here, after the busy timeout, not
// at the first write.
SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) { db_.execute("BEGIN IMMEDIATE"); }

SqliteTransaction::~SqliteTransaction() {
  if (done_) return;
  try {
    db_.execute("ROLLBACK");
  } catch (const StorageError&) {
    // The transaction is gone already (SQLite rolls back on some errors by itself).
  }
}

void SqliteTransaction::commit() {
  db_.execute("COMMIT");
  // done_ is set only after COMMIT succeeded; if COMMIT throws, the destructor still issues
  // ROLLBACK.
  done_ = true;
}

}  // namespace velmor::server
