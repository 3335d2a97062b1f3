#pragma once

#include "sqlite_database.h"

namespace velmor::server {

// Brings the schema up to date: applies, in order and each in its own transaction, the numbered
// migrations newer than the database's user_version. A database from a newer server is refused.
void migrate(SqliteDatabase& db);

}  // namespace velmor::server
