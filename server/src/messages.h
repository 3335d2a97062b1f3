// Reading and filing the account's messages: list pages, single messages and their attachments,
// conversations, flags, moves and deletion. Ids from requests are checked here; a message or mailbox
// of another account is as missing as one that never existed.
//
// Thread-safety: every method may be called from many threads at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "mail_store.h"
#include "outcome.h"

namespace velmor::server {

struct MessageListPage {
  std::int64_t total = 0;
  std::vector<StoredMessage> messages;
  std::optional<std::string> next_cursor;  // absent on the last page
};

class Messages {
 public:
  static constexpr int kPageSize = 50;
  static constexpr std::size_t kMaxSearchBytes = 256;

  explicit Messages(MailStore& store) : store_(store) {}

  // cursor: a previous page's next_cursor, unchanged.
  Outcome<MessageListPage> list(AccountId account_id, const std::string& mailbox,
                                const std::optional<std::string>& cursor, const std::string& search);
  Outcome<StoredMessage> get(AccountId account_id, const std::string& mailbox, const std::string& uid);
  Outcome<AttachmentFile> attachment(AccountId account_id, const std::string& mailbox, const std::string& uid,
                                     const std::string& attachment_id);
  Outcome<std::vector<StoredMessage>> thread(AccountId account_id, const std::string& thread);
  Outcome<Done> update(AccountId account_id, const MessageSelection& selection, const MessageChange& change);
  // Where each message went, in the order of the selection (batch first, then threads).
  Outcome<std::vector<MessageRef>> move(AccountId account_id, const MessageSelection& selection,
                                        const std::string& destination);
  Outcome<Done> remove(AccountId account_id, const std::string& mailbox, const std::string& uid);

  // The reference of a message named by texts; nullopt when either is not an id.
  static std::optional<MessageRef> parse_ref(const std::string& mailbox, const std::string& uid);

 private:
  MailStore& store_;
};

}  // namespace velmor::server
