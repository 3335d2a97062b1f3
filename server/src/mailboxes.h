// The account's mailboxes: the main ones every account starts with and custom folders, which alone
// may be created, renamed and deleted.
//
// Thread-safety: every method may be called from many threads at once.
#pragma once

#include <string>
#include <vector>

#include "mail_store.h"
#include "outcome.h"

namespace velmor::server {

inline constexpr const char* kInboxPath = "INBOX";
inline constexpr const char* kSentPath = "Sent Mail";
inline constexpr const char* kDraftsPath = "Drafts";

class Mailboxes {
 public:
  explicit Mailboxes(MailStore& store) : store_(store) {}

  std::vector<Mailbox> list(AccountId account_id);
  // kConflict when the account has a folder of that name.
  Outcome<Mailbox> create(AccountId account_id, const std::string& path);
  Outcome<Done> rename(AccountId account_id, const std::string& id, const std::string& path);
  // Deletes the folder with the messages in it.
  Outcome<Done> remove(AccountId account_id, const std::string& id);

  static bool is_main(const std::string& path);

 private:
  Outcome<Mailbox> custom_folder(AccountId account_id, const std::string& id);

  MailStore& store_;
};

}  // namespace velmor::server
