#include "sqlite_readers.h"

#include "store.h"

namespace velmor::server {

SqliteReaders::SqliteReaders(const std::filesystem::path& file, int count) {
  for (int i = 0; i < count; ++i) {
    connections_.push_back(std::make_unique<SqliteDatabase>(file, SqliteDatabase::Access::kReadOnly));
    idle_.push_back(connections_.back().get());
  }
}

SqliteReaders::Lease SqliteReaders::lease() {
  std::unique_lock lock(mutex_);
  if (waiting_.empty() && !idle_.empty()) {
    SqliteDatabase* db = idle_.back();
    idle_.pop_back();
    return Lease(*this, *db);
  }
  Waiter waiter;
  waiting_.push_back(&waiter);
  waiter.handed_over.wait(lock, [&waiter] { return waiter.db != nullptr; });
  return Lease(*this, *waiter.db);
}

void SqliteReaders::give_back(SqliteDatabase& db) {
  std::lock_guard lock(mutex_);
  if (waiting_.empty()) {
    idle_.push_back(&db);
    return;
  }
  Waiter* first = waiting_.front();
  waiting_.pop_front();
  first->db = &db;
  // Under the lock: once it is released, the waiter may return and its condition variable be gone.
  first->handed_over.notify_one();
}

SqliteSnapshot::SqliteSnapshot(SqliteDatabase& db) : db_(db) { db_.execute("BEGIN"); }

SqliteSnapshot::~SqliteSnapshot() {
  try {
    db_.execute("COMMIT");
  } catch (const StorageError&) {
    // Nothing was written; a read transaction that is gone already needs no end.
  }
}

}  // namespace velmor::server
