// A thin RAII layer over one SQLite connection: prepared statements with bound parameters only, kept
// in a cache and reset after each use. Part of the storage layer, the only code that sees SQLite.
//
// Thread-safety: none; the owner serialises all use of a connection and its statements.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;
struct Fts5Tokenizer;
struct fts5_tokenizer;

namespace velmor::server {

// One use of a cached prepared statement: bind, step, read columns; reset when it goes out of scope.
// Every failure throws StorageError.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* statement);
  ~SqliteStatement();

  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Parameters are numbered from 1.
  SqliteStatement& bind(int index, std::int64_t value);
  SqliteStatement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
  SqliteStatement& bind(int index, bool value) { return bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
  SqliteStatement& bind(int index, std::string_view value);
  SqliteStatement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
  SqliteStatement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
  SqliteStatement& bind(int index, std::nullopt_t);
  SqliteStatement& bind_blob(int index, std::string_view bytes);
  template <class T>
  SqliteStatement& bind(int index, const std::optional<T>& value) {
    return value ? bind(index, *value) : bind(index, std::nullopt);
  }

  // Binds the values to parameters 1, 2, ...
  template <class... Values>
  SqliteStatement& bind_all(const Values&... values) {
    int index = 0;
    (bind(++index, values), ...);
    return *this;
  }

  // Advances to the next row; false when there is none.
  bool step();
  // Runs a statement that returns no rows.
  void run();

  // Columns are numbered from 0.
  bool is_null(int column) const;
  std::int64_t integer(int column) const;
  std::string text(int column) const;
  std::optional<std::int64_t> optional_integer(int column) const;
  std::optional<std::string> optional_text(int column) const;
  std::string blob(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_;
};

class SqliteDatabase {
 public:
  enum class Access { kReadWrite, kReadOnly };

  // Opens or creates the file, in WAL mode with foreign keys enforced. Read-only opens a file that
  // exists, in the mode it has.
  explicit SqliteDatabase(const std::filesystem::path& file, Access access = Access::kReadWrite);
  ~SqliteDatabase();

  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  SqliteStatement prepare(const std::string& sql);
  // Runs SQL without parameters, e.g. a migration script.
  void execute(const std::string& sql);

  std::int64_t last_insert_id() const;
  int changes() const;

  // Calls `each` with every token that the full-text tokenizer `tokenizer` (built in, without
  // arguments) makes of the text when it indexes it, in order.
  void tokenize(const std::string& tokenizer, std::string_view text,
                const std::function<void(std::string_view token)>& each);

 private:
  struct Tokenizer {
    std::unique_ptr<fts5_tokenizer> methods;
    Fts5Tokenizer* instance = nullptr;
  };
  Tokenizer& find_tokenizer(const std::string& name);

  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
  std::map<std::string, Tokenizer, std::less<>> tokenizers_;
};

// BEGIN IMMEDIATE on construction; rolled back on destruction unless committed.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& db);
  ~SqliteTransaction();

  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  void commit();

 private:
  SqliteDatabase& db_;
  bool done_ = false;
};

}  // namespace velmor::server
