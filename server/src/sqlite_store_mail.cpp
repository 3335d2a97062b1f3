// Mailboxes, messages and delivery of SqliteStore.
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "sqlite_search_index.h"
#include "sqlite_store.h"

namespace velmor::server {

namespace {

// Every mailbox query starts with these four columns in this order, which is the order
// read_mailbox reads them back; callers append their own WHERE and ORDER BY after the trailing
// space.
const std::string kMailboxColumns = "SELECT b.id, b.path, b.total, b.unseen FROM mailboxes b ";

Mailbox read_mailbox(const SqliteStatement& row) {
  return Mailbox{row.integer(0), row.text(1), row.integer(2), row.integer(3)};
}

const std::string kMessageColumns =
    "SELECT m.id, m.mailbox_id, m.uid, m.thread, m.address_id, m.sender, m.to_list, m.cc_list, m.bcc_list, "
    "m.subject, m.intro, m.html, m.text, m.date, m.idate, m.seen, m.flagged, m.encrypted, m.encryption_type, "
    "m.secret, m.encrypted_content, d.mailbox_id, d.uid, "
    "(SELECT COUNT(*) FROM messages t WHERE t.account_id = m.account_id AND t.thread = m.thread) "
    "FROM messages m LEFT JOIN messages d ON d.id = m.draft_id ";

// Column 0 (m.id) is skipped here because read_messages reads it as the row key for the attachment
// lookup; attachments are likewise filled in there, not here.
StoredMessage read_message(const SqliteStatement& row) {
  StoredMessage message;
  message.mailbox = row.integer(1);
  message.uid = row.integer(2);
  message.thread = row.text(3);
  message.address_id = row.optional_text(4);
  message.from = row.text(5);
  message.to = row.text(6);
  message.cc = row.text(7);
  message.bcc = row.text(8);
  message.subject = row.text(9);
  message.intro = row.text(10);
  message.html = row.text(11);
  message.text = row.text(12);
  message.date = row.text(13);
  message.idate = row.integer(14);
  message.seen = row.integer(15) != 0;
  message.flagged = row.integer(16) != 0;
  message.encrypted = row.integer(17) != 0;
  message.encryption_type = row.text(18);
  message.secret = row.text(19);
  message.encrypted_content = row.optional_text(20);
  // Columns 21 and 22 come from the LEFT JOIN on draft_id, so they are NULL when the message
  // points at no draft or the pointed-at row no longer exists; only then is draft_reference left
  // empty.
  if (!row.is_null(21)) message.draft_reference = MessageRef{row.integer(21), row.integer(22)};
  // Counts every message of the same account that shares this thread string, this message
  // included, so a message alone in its thread gets 1.
  message.thread_size = row.integer(23);
  return message;
}

// True when the mailbox exists and belongs to the account; used so a move cannot target another
// account's mailbox.
bool owns_mailbox(SqliteDatabase& db, AccountId account_id, MailboxId id) {
  auto row = db.prepare("SELECT 1 FROM mailboxes WHERE id = ? AND account_id = ?");
  row.bind_all(id, account_id);
  return row.step();
}

// The uids of one page of the matches (given ascending), newest first. Many matches are met soon by
// walking the mailbox's date index (about limit × mailbox total / matches entries); few are cheaper
// dated one by one and sorted.
std::vector<Uid> page_of_matches(SqliteDatabase& db, const MessageQuery& query, const std::vector<Uid>& matches,
                                 std::int64_t mailbox_total) {
  // Picks the cheaper of two plans: dating each match costs about count lookups, while walking the
  // date index costs about limit × total / count rows, so dating wins when count² < limit × total.
  // Example: limit 50 and total 10000 give 500000; 100 matches (10000) are dated one by one, while
  // 1000 matches (1000000) walk the index, reading about 500 rows.
  const auto limit = static_cast<std::size_t>(query.limit);
  const auto count = static_cast<std::int64_t>(matches.size());
  std::vector<Uid> page;
  if (count * count < query.limit * mailbox_total) {
    std::vector<std::pair<std::int64_t, Uid>> dated;
    for (const auto uid : matches) {
      auto row = db.prepare("SELECT idate FROM messages WHERE mailbox_id = ? AND uid = ?");
      row.bind_all(query.mailbox, uid);
      // A matched uid with no message row in this mailbox is skipped rather than failing the page.
      if (!row.step()) continue;
      const std::pair date{row.integer(0), uid};
      // Pair comparison gives the same keyset rule as the SQL row value: with after = {500, 42}, a
      // match at idate 500 is kept only if its uid is below 42, and any match with a smaller idate
      // is kept.
      if (!query.after || date < std::pair{query.after->idate, query.after->uid}) dated.push_back(date);
    }
    // Only the first min(limit, kept) entries need ordering, so partial_sort with greater<> puts
    // the newest (idate, then uid, both descending) at the front, matching the SQL plan's ORDER
    // BY.
    const auto end = dated.begin() + static_cast<std::ptrdiff_t>(std::min(limit, dated.size()));
    std::partial_sort(dated.begin(), end, dated.end(), std::greater<>());
    for (auto it = dated.begin(); it != end; ++it) page.push_back(it->second);
    return page;
  }
  // The ?2 and ?3 placeholders exist only when a cursor is given, so they are bound only in that
  // case.
  auto rows = db.prepare(std::string("SELECT uid FROM messages WHERE mailbox_id = ?1 ") +
                         (query.after ? "AND (idate, uid) < (?2, ?3) " : "") + "ORDER BY idate DESC, uid DESC");
  rows.bind(1, query.mailbox);
  if (query.after) rows.bind(2, query.after->idate).bind(3, query.after->uid);
  // Stops at limit hits or at the end of the mailbox; rows that are not matches are read and
  // dropped, which is the cost weighed above.
  while (page.size() < limit && rows.step()) {
    const auto uid = rows.integer(0);
    // binary_search relies on matches being sorted ascending.
    if (std::binary_search(matches.begin(), matches.end(), uid)) page.push_back(uid);
  }
  return page;
}

// Expects a statement built on kMessageColumns, whose column 0 is the message row id. All rows are
// read first, then one attachment query per message fills its list in insertion (rowid) order.
std::vector<StoredMessage> read_messages(SqliteDatabase& db, SqliteStatement& rows) {
  std::vector<std::pair<std::int64_t, StoredMessage>> found;
  while (rows.step()) found.emplace_back(rows.integer(0), read_message(rows));
  std::vector<StoredMessage> messages;
  for (auto& [id, message] : found) {
    auto row = db.prepare(
        "SELECT id, filename, content_type, size, disposition, cid FROM attachments WHERE message_id = ? "
        "ORDER BY rowid");
    row.bind_all(id);
    while (row.step()) {
      message.attachments.push_back(
          AttachmentInfo{row.text(0), row.text(1), row.text(2), row.integer(3), row.text(4), row.text(5)});
    }
    messages.push_back(std::move(message));
  }
  return messages;
}

// Resolves a (mailbox, uid) reference to the internal message row id, restricted to the account,
// so a reference into another account's mailbox yields nullopt.
std::optional<std::int64_t> message_row(SqliteDatabase& db, AccountId account_id, MessageRef ref) {
  auto row = db.prepare("SELECT id FROM messages WHERE account_id = ? AND mailbox_id = ? AND uid = ?");
  row.bind_all(account_id, ref.mailbox, ref.uid);
  if (!row.step()) return std::nullopt;
  return row.integer(0);
}

}  // namespace

std::vector<Mailbox> SqliteStore::list_mailboxes(AccountId account_id) {
  // Reads go through a leased reader connection without taking mutex_, unlike the writing methods
  // below.
  auto reader = readers_.lease();
  auto row = reader->prepare(kMailboxColumns + "WHERE b.account_id = ? ORDER BY b.id");
  row.bind_all(account_id);
  std::vector<Mailbox> mailboxes;
  while (row.step()) mailboxes.push_back(read_mailbox(row));
  return mailboxes;
}

std::optional<Mailbox> SqliteStore::find_mailbox(AccountId account_id, MailboxId id) {
  auto reader = readers_.lease();
  auto row = reader->prepare(kMailboxColumns + "WHERE b.id = ? AND b.account_id = ?");
  row.bind_all(id, account_id);
  if (!row.step()) return std::nullopt;
  return read_mailbox(row);
}

std::optional<Mailbox> SqliteStore::find_mailbox_by_path(AccountId account_id, const std::string& path) {
  std::lock_guard lock(mutex_);
  auto row = db_.prepare(kMailboxColumns + "WHERE b.account_id = ? AND b.path = ?");
  row.bind_all(account_id, path);
  if (!row.step()) return std::nullopt;
  return read_mailbox(row);
}

std::optional<Mailbox> SqliteStore::create_mailbox(AccountId account_id, const std::string& path, std::int64_t now) {
  std::lock_guard lock(mutex_);
  // Checking the path and inserting within one transaction under mutex_ keeps two creates of the
  // same path from both seeing it free.
  SqliteTransaction transaction(db_);
  auto taken = db_.prepare("SELECT 1 FROM mailboxes WHERE account_id = ? AND path = ?");
  taken.bind_all(account_id, path);
  if (taken.step()) return std::nullopt;
  db_.prepare("INSERT INTO mailboxes (account_id, path, created_at) VALUES (?, ?, ?)")
      .bind_all(account_id, path, now)
      .run();
  const auto id = db_.last_insert_id();
  transaction.commit();
  // A new mailbox is returned with zero total and unseen without reading them back.
  return Mailbox{id, path, 0, 0};
}

MailboxWrite SqliteStore::rename_mailbox(AccountId account_id, MailboxId id, const std::string& path) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  auto taken = db_.prepare("SELECT id FROM mailboxes WHERE account_id = ? AND path = ?");
  taken.bind_all(account_id, path);
  // Renaming a mailbox to the path it already has counts as done, with nothing written; a path
  // held by another mailbox is refused.
  if (taken.step()) return taken.integer(0) == id ? MailboxWrite::kDone : MailboxWrite::kTaken;
  db_.prepare("UPDATE mailboxes SET path = ? WHERE id = ? AND account_id = ?").bind_all(path, id, account_id).run();
  // No row changed means the id is unknown or belongs to another account; returning here skips the
  // commit.
  if (db_.changes() != 1) return MailboxWrite::kNotFound;
  transaction.commit();
  return MailboxWrite::kDone;
}

bool SqliteStore::delete_mailbox(AccountId account_id, MailboxId id) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  db_.prepare("DELETE FROM mailboxes WHERE id = ? AND account_id = ?").bind_all(id, account_id).run();
  // True only when exactly one mailbox row was removed, so an unknown or foreign id gives false.
  const bool deleted = db_.changes() == 1;
  transaction.commit();
  return deleted;
}

std::optional<MessagePage> SqliteStore::list_messages(AccountId account_id, const MessageQuery& query) {
  auto reader = readers_.lease();
  // The total and the rows from one state of the file.
  SqliteSnapshot snapshot(*reader);
  MessagePage page;

  // The mailbox check also scopes the query to the account; a foreign or unknown mailbox gives
  // nullopt instead of an empty page.
  auto mailbox = reader->prepare("SELECT total FROM mailboxes WHERE id = ? AND account_id = ?");
  mailbox.bind_all(query.mailbox, account_id);
  if (!mailbox.step()) return std::nullopt;
  page.total = mailbox.integer(0);

  if (query.search.empty()) {
    // Keyset paging: with after = {idate 500, uid 42} the page holds messages older than 500, or
    // at 500 with a uid below 42, newest first, at most limit of them.
    auto rows = reader->prepare(kMessageColumns + "WHERE m.mailbox_id = ?1 " +
                                (query.after ? "AND (m.idate, m.uid) < (?3, ?4) " : "") +
                                "ORDER BY m.idate DESC, m.uid DESC LIMIT ?2");
    // bind_all fills ?1 and ?2 by position; the cursor's ?3 and ?4 are bound separately since they
    // exist only when after is set.
    rows.bind_all(query.mailbox, query.limit);
    if (query.after) rows.bind(3, query.after->idate).bind(4, query.after->uid);
    page.messages = read_messages(*reader, rows);
    return page;
  }

  const auto matches = matching_uids(*reader, query.mailbox, query.search);
  // page.total still holds the mailbox's message count here, which page_of_matches uses to pick
  // its plan; only after that is it replaced by the number of matches.
  const auto uids = page_of_matches(*reader, query, matches, page.total);
  page.total = static_cast<std::int64_t>(matches.size());
  // Each uid is fetched on its own so the page keeps the newest-first order that page_of_matches
  // produced.
  for (const auto uid : uids) {
    auto rows = reader->prepare(kMessageColumns + "WHERE m.mailbox_id = ? AND m.uid = ?");
    rows.bind_all(query.mailbox, uid);
    auto found = read_messages(*reader, rows);
    std::move(found.begin(), found.end(), std::back_inserter(page.messages));
  }
  return page;
}

std::optional<StoredMessage> SqliteStore::find_message(AccountId account_id, MessageRef ref) {
  auto reader = readers_.lease();
  auto rows = reader->prepare(kMessageColumns + "WHERE m.account_id = ? AND m.mailbox_id = ? AND m.uid = ?");
  rows.bind_all(account_id, ref.mailbox, ref.uid);
  auto messages = read_messages(*reader, rows);
  if (messages.empty()) return std::nullopt;
  // The (account, mailbox, uid) filter yields at most one message; the first is returned.
  return std::move(messages.front());
}

std::optional<AttachmentFile> SqliteStore::find_attachment(AccountId account_id, MessageRef ref,
                                                           const std::string& attachment_id) {
  auto reader = readers_.lease();
  // Resolving the message under the account first keeps an attachment id from reaching a message
  // of another account.
  const auto message = message_row(*reader, account_id, ref);
  if (!message) return std::nullopt;
  auto row = reader->prepare(
      "SELECT id, filename, content_type, size, disposition, cid, content FROM attachments "
      "WHERE message_id = ? AND id = ?");
  row.bind_all(*message, attachment_id);
  if (!row.step()) return std::nullopt;
  return AttachmentFile{{row.text(0), row.text(1), row.text(2), row.integer(3), row.text(4), row.text(5)}, row.blob(6)};
}

std::vector<StoredMessage> SqliteStore::thread_messages(AccountId account_id, const std::string& thread) {
  auto reader = readers_.lease();
  // Thread order is oldest first, with ties on idate broken by row id.
  auto rows = reader->prepare(kMessageColumns + "WHERE m.account_id = ? AND m.thread = ? ORDER BY m.idate, m.id");
  rows.bind_all(account_id, thread);
  return read_messages(*reader, rows);
}

// Returns the row ids for the selection's references plus every message of each listed thread,
// each id once, in first-seen order; references that match nothing are skipped. It uses db_
// directly, and its callers here hold mutex_ and a transaction.
std::vector<std::int64_t> SqliteStore::selected_rows(AccountId account_id, const MessageSelection& selection) {
  std::vector<std::int64_t> rows;
  const auto add = [&rows](std::int64_t id) {
    // Linear search per id keeps duplicates out, for example a referenced message that also lies
    // in a selected thread.
    if (std::find(rows.begin(), rows.end(), id) == rows.end()) rows.push_back(id);
  };
  for (const auto& ref : selection.batch) {
    if (const auto id = message_row(db_, account_id, ref)) add(*id);
  }
  for (const auto& thread : selection.threads) {
    auto row = db_.prepare("SELECT id FROM messages WHERE account_id = ? AND thread = ? ORDER BY idate, id");
    row.bind_all(account_id, thread);
    while (row.step()) add(row.integer(0));
  }
  return rows;
}

void SqliteStore::update_messages(AccountId account_id, const MessageSelection& selection,
                                  const MessageChange& change) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  for (const auto id : selected_rows(account_id, selection)) {
    // coalesce keeps the stored seen or flagged value when the bound value is NULL; the CASE
    // clears draft_id only when detach_draft_reference is true.
    db_.prepare(
           "UPDATE messages SET seen = coalesce(?, seen), flagged = coalesce(?, flagged), "
           "draft_id = CASE WHEN ? THEN NULL ELSE draft_id END WHERE id = ?")
        .bind_all(change.seen, change.flagged, change.detach_draft_reference, id)
        .run();
  }
  transaction.commit();
}

Uid SqliteStore::take_uid(MailboxId mailbox) {
  // RETURNING next_uid - 1 yields the value before the increment: a mailbox at next_uid 7 hands
  // out 7 and is left at 8.
  auto row = db_.prepare("UPDATE mailboxes SET next_uid = next_uid + 1 WHERE id = ? RETURNING next_uid - 1");
  row.bind_all(mailbox);
  // Takes no lock of its own; the callers shown here call it while holding mutex_ inside their
  // transaction.
  if (!row.step()) throw StorageError("take_uid: no such mailbox");
  const auto uid = row.integer(0);
  row.run();
  // Both go into the message's search key.
  if (uid > kMaxIndexedUid || mailbox > kMaxIndexedMailbox) throw StorageError("take_uid: the mailbox has no uid left");
  return uid;
}

std::optional<std::vector<MessageRef>> SqliteStore::move_messages(AccountId account_id,
                                                                  const MessageSelection& selection,
                                                                  MailboxId destination) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  std::vector<MessageRef> moved;
  // The check runs before any row is touched, so an unowned destination returns nullopt with
  // nothing written.
  if (!owns_mailbox(db_, account_id, destination)) return std::nullopt;
  for (const auto id : selected_rows(account_id, selection)) {
    // Every moved message takes a fresh uid in the destination, even one already there, so the
    // returned refs replace the old ones in selection order.
    const auto uid = take_uid(destination);
    db_.prepare("UPDATE messages SET mailbox_id = ?, uid = ? WHERE id = ?").bind_all(destination, uid, id).run();
    moved.push_back({destination, uid});
  }
  transaction.commit();
  return moved;
}

bool SqliteStore::delete_message(AccountId account_id, MessageRef ref) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  db_.prepare("DELETE FROM messages WHERE account_id = ? AND mailbox_id = ? AND uid = ?")
      .bind_all(account_id, ref.mailbox, ref.uid)
      .run();
  // True only when exactly one message row was removed.
  const bool deleted = db_.changes() == 1;
  transaction.commit();
  return deleted;
}

std::vector<MessageRef> SqliteStore::deliver(const Delivery& delivery, std::int64_t now) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  std::vector<MessageRef> stored;
  // Row id of the first stored copy; outbound records and the answered message's draft_id below
  // point at it.
  std::optional<std::int64_t> first_row;
  // Index rows are collected here and written only after all copies are stored, so they can be
  // sorted first.
  std::vector<std::pair<std::int64_t, const std::string*>> index_entries;
  for (const auto& copy : delivery.copies) {
    auto mailbox = db_.prepare("SELECT id FROM mailboxes WHERE account_id = ? AND path = ?");
    mailbox.bind_all(copy.account_id, copy.mailbox_path);
    // Throwing here leaves the transaction uncommitted.
    if (!mailbox.step()) throw StorageError("deliver: an account lacks a main mailbox");
    const MailboxId mailbox_id = mailbox.integer(0);
    mailbox.run();
    const auto uid = take_uid(mailbox_id);
    const auto& m = copy.message;
    db_.prepare(
           "INSERT INTO messages (account_id, mailbox_id, uid, thread, address_id, sender, to_list, cc_list, "
           "bcc_list, subject, intro, html, text, date, idate, seen, flagged, encrypted, encryption_type, secret, "
           "encrypted_content) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all(copy.account_id, mailbox_id, uid, m.thread, m.address_id, m.from, m.to, m.cc, m.bcc, m.subject,
                  m.intro, m.html, m.text, m.date, m.idate, m.seen, m.flagged, m.encrypted, m.encryption_type, m.secret,
                  m.encrypted_content)
        .run();
    // Read right after the insert, before the attachment inserts change the last insert id.
    const auto row = db_.last_insert_id();
    if (!first_row) first_row = row;
    // The pointer stays valid because delivery outlives this call.
    index_entries.emplace_back(search_key(mailbox_id, uid), &copy.search_text);
    // Every copy gets its own rows for all of the delivery's attachments, keyed by that copy's
    // message row.
    for (const auto& file : delivery.attachments) {
      const auto& info = file.info;
      db_.prepare(
             "INSERT INTO attachments (message_id, id, filename, content_type, size, disposition, cid, content) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
          .bind_all(row, info.id, info.filename, info.content_type, info.size, info.disposition, info.cid)
          .bind_blob(8, file.bytes)
          .run();
    }
    stored.push_back({mailbox_id, uid});
  }
  // In ascending keys: a key below the previous one makes the index write out what it holds so far
  // as a segment of its own.
  std::sort(index_entries.begin(), index_entries.end());
  for (const auto& [key, text] : index_entries) {
    db_.prepare("INSERT INTO message_search (rowid, content) VALUES (?, ?)").bind_all(key, *text).run();
  }
  // The owner and first_row below come from the first copy, so a delivery without copies stops
  // here.
  if (delivery.copies.empty()) return stored;
  const auto owner = delivery.copies.front().account_id;

  if (const auto& content = delivery.encrypted_content) {
    // Recipients are stored framed by newlines: ["a", "b"] becomes "\na\nb\n", and an empty list
    // becomes "\n"; find_encrypted_content splits this form back.
    std::string recipients = "\n";
    for (const auto& recipient : content->recipients) recipients += recipient + "\n";
    db_.prepare(
           "INSERT INTO encrypted_contents (key, account_id, sender, recipients, content, hint, expires_at) "
           "VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind_all(content->key, content->account_id, content->sender, recipients, content->content, content->hint,
                  content->expires_at)
        .run();
  }
  for (const auto& mail : delivery.outbound) {
    db_.prepare(
           "INSERT INTO outbound (account_id, message_id, recipient, link_token, created_at) VALUES (?, ?, ?, ?, ?)")
        .bind_all(mail.account_id, first_row, mail.recipient, mail.link_token, now)
        .run();
  }
  for (const auto& person : delivery.correspondents) {
    db_.prepare(
           "INSERT INTO correspondents (account_id, address, name, last_used) VALUES (?, ?, ?, ?) "
           "ON CONFLICT (account_id, address) DO UPDATE SET name = excluded.name, last_used = excluded.last_used")
        .bind_all(person.account_id, person.address, person.name, now)
        .run();
  }
  if (delivery.replaces_draft) {
    // The replaced draft is looked up in the owner's mailboxes only.
    db_.prepare("DELETE FROM messages WHERE account_id = ? AND mailbox_id = ? AND uid = ?")
        .bind_all(owner, delivery.replaces_draft->mailbox, delivery.replaces_draft->uid)
        .run();
  }
  if (delivery.answers) {
    // The answered message's draft_id is set to the first stored copy, which kMessageColumns later
    // joins back as its draft_reference.
    db_.prepare("UPDATE messages SET draft_id = ? WHERE account_id = ? AND mailbox_id = ? AND uid = ?")
        .bind_all(*first_row, owner, delivery.answers->mailbox, delivery.answers->uid)
        .run();
  }
  transaction.commit();
  return stored;
}

std::optional<EncryptedContent> SqliteStore::find_encrypted_content(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto row = db_.prepare(
      "SELECT key, account_id, sender, recipients, content, hint, expires_at FROM encrypted_contents WHERE key = ?");
  row.bind_all(key);
  if (!row.step()) return std::nullopt;
  // recipients is left empty here and filled from column 3 below.
  EncryptedContent content{row.text(0), row.integer(1), row.text(2), {}, row.text(4), row.text(5), row.integer(6)};
  const auto recipients = row.text(3);
  // Starts after the leading newline; each later newline ends one recipient. Example: "\na\nb\n"
  // yields "a" then "b", and "\n" yields none.
  std::size_t start = 1;
  for (auto end = recipients.find('\n', start); end != std::string::npos; end = recipients.find('\n', start)) {
    content.recipients.push_back(recipients.substr(start, end - start));
    start = end + 1;
  }
  return content;
}

std::vector<OutboundMail> SqliteStore::outbound_mail(AccountId account_id) {
  std::lock_guard lock(mutex_);
  // Oldest queued first, by outbound row id.
  auto row = db_.prepare("SELECT account_id, recipient, link_token FROM outbound WHERE account_id = ? ORDER BY id");
  row.bind_all(account_id);
  std::vector<OutboundMail> mail;
  while (row.step()) mail.push_back({row.integer(0), row.text(1), row.optional_text(2)});
  return mail;
}

std::vector<Correspondent> SqliteStore::suggestions(AccountId account_id, const std::string& prefix, int limit) {
  std::lock_guard lock(mutex_);
  // A case-insensitive prefix match on the address or the name; an empty prefix has length 0 and
  // so matches every correspondent. Most recently used come first, ties ordered by address, at
  // most limit rows.
  auto row = db_.prepare(
      "SELECT account_id, address, name FROM correspondents WHERE account_id = ?1 AND "
      "(substr(address, 1, length(?2)) = ?2 COLLATE NOCASE OR substr(name, 1, length(?2)) = ?2 COLLATE NOCASE) "
      "ORDER BY last_used DESC, address LIMIT ?3");
  row.bind_all(account_id, prefix, limit);
  std::vector<Correspondent> found;
  while (row.step()) found.push_back({row.integer(0), row.text(1), row.text(2)});
  return found;
}

bool SqliteStore::mark_autoreplied(AccountId account_id, const std::string& sender, const std::string& period) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  db_.prepare("INSERT OR IGNORE INTO autoreplies_sent (account_id, sender, period_start) VALUES (?, ?, ?)")
      .bind_all(account_id, sender, period)
      .run();
  // changes() is 0 when the insert was ignored, so the result is true only when this call added
  // the row.
  const bool marked = db_.changes() == 1;
  transaction.commit();
  return marked;
}

}  // namespace velmor::server
