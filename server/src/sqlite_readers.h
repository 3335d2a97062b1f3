// Read-only connections to the store's file, used beside its one writing connection. In WAL mode a
// reader sees the last committed state and neither waits for the writer nor holds it up.
//
// Thread-safety: lease() may be called concurrently; a lease is used by one thread at a time.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "sqlite_database.h"

namespace velmor::server {

class SqliteReaders {
 public:
  // Opens count connections to a file that exists and is in WAL mode already.
  SqliteReaders(const std::filesystem::path& file, int count);

  // One connection for the lease's lifetime; while all are leased, waits its turn (first come, first
  // served, so that no caller is passed over again and again under load).
  class Lease {
   public:
    Lease(SqliteReaders& readers, SqliteDatabase& db) : readers_(&readers), db_(&db) {}
    ~Lease() { readers_->give_back(*db_); }

    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    SqliteDatabase& operator*() const { return *db_; }
    SqliteDatabase* operator->() const { return db_; }

   private:
    SqliteReaders* readers_;
    SqliteDatabase* db_;
  };

  Lease lease();

 private:
  // A caller waiting for a connection; give_back() hands one over directly.
  struct Waiter {
    std::condition_variable handed_over;
    SqliteDatabase* db = nullptr;
  };

  void give_back(SqliteDatabase& db);

  std::vector<std::unique_ptr<SqliteDatabase>> connections_;
  std::mutex mutex_;
  std::vector<SqliteDatabase*> idle_;
  std::deque<Waiter*> waiting_;
};

// A read transaction: the statements run inside it see one state of the file, whatever is committed
// meanwhile. Ended on destruction.
class SqliteSnapshot {
 public:
  explicit SqliteSnapshot(SqliteDatabase& db);
  ~SqliteSnapshot();

  SqliteSnapshot(const SqliteSnapshot&) = delete;
  SqliteSnapshot& operator=(const SqliteSnapshot&) = delete;

 private:
  SqliteDatabase& db_;
};

}  // namespace velmor::server
