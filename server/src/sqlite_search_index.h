// Reading the message search index: one full-text entry per message copy (the trigram tokenizer, case
// folded), keyed by the rowid (mailbox << 32) + uid as the schema's triggers compute it, so that one
// mailbox's entries form one rowid range and a search reads no other mailbox's postings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mail_store.h"
#include "sqlite_database.h"

namespace velmor::server {

inline constexpr int kSearchUidBits = 32;
inline constexpr Uid kMaxIndexedUid = (Uid{1} << kSearchUidBits) - 1;
inline constexpr MailboxId kMaxIndexedMailbox = (MailboxId{1} << (63 - kSearchUidBits)) - 1;

inline std::int64_t search_key(MailboxId mailbox, Uid uid) { return (mailbox << kSearchUidBits) + uid; }

// The uids of the mailbox's messages whose indexed text holds the search as a substring, case folded
// as the index folds it (texts under three characters: ASCII case only), ascending.
std::vector<Uid> matching_uids(SqliteDatabase& db, MailboxId mailbox, const std::string& search);

}  // namespace velmor::server
