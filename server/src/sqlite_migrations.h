#pragma once

#include "sqlite_database.h"

namespace velmor::server {

// Brings the schema up to date: applies, in order and each in its own transaction, the numbered
// migrations newer than the database's user_version. A database from a newer server is refused.
void migrate(SqliteDatabase& db);
// The same, stopping at the given version: how tests build a database as an older server left it.
void migrate(SqliteDatabase& db, int up_to_version);

}  // namespace velmor::server
