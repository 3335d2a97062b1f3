/*
 * Validates and applies changes to an account's mailboxes over MailStore. create checks the path,
 * then treats a refused insert as a name clash. rename and remove first resolve the id through
 * custom_folder, which turns a bad or unknown id into not found and refuses main mailboxes, before
 * the store call.
 */
#include "mailboxes.h"

#include <algorithm>

#include "accounts.h"
#include "address_names.h"
#include "decimal_id.h"
#include "field_rules.h"
#include "iso_time.h"

namespace velmor::server {

namespace {

constexpr std::size_t kMaxPathLength = 100;

// Returned both for a clash in the store and for a path equal to a main name, so either gives the
// same conflict.
Failure taken() { return {Fault::kConflict, "Mailbox already exists", "A folder of this name exists already"}; }

// Main names are refused in any letter case: the client shows them under names of its own.
std::optional<Failure> path_problem(const std::string& path) {
  // A length of 0 or over 100 is refused, as is text for which visible_text_length gives no
  // length.
  const auto length = visible_text_length(path);
  if (!length || *length == 0 || *length > kMaxPathLength) {
    return invalid("path must be 1 to " + std::to_string(kMaxPathLength) + " characters of text");
  }
  const auto lower = ascii_lower(path);
  for (const char* main : Accounts::kMainMailboxes) {
    if (lower == ascii_lower(main)) return taken();
  }
  return std::nullopt;
}

}  // namespace

// Exact and case-sensitive, unlike path_problem's ascii_lower comparison.
bool Mailboxes::is_main(const std::string& path) {
  return std::any_of(std::begin(Accounts::kMainMailboxes), std::end(Accounts::kMainMailboxes),
                     [&path](const char* main) { return path == main; });
}

std::vector<Mailbox> Mailboxes::list(AccountId account_id) { return store_.list_mailboxes(account_id); }

Outcome<Mailbox> Mailboxes::create(AccountId account_id, const std::string& path) {
  if (auto problem = path_problem(path)) return *problem;
  auto created = store_.create_mailbox(account_id, path, unix_now());
  if (!created) return taken();
  return std::move(*created);
}

Outcome<Mailbox> Mailboxes::custom_folder(AccountId account_id, const std::string& id) {
  const auto number = parse_decimal_id(id);
  // A non-decimal id skips the store lookup and ends as not found, like an unknown one.
  auto found = number ? store_.find_mailbox(account_id, *number) : std::nullopt;
  if (!found) return not_found("No such mailbox");
  if (is_main(found->path)) return invalid("Main mailboxes cannot be renamed or deleted");
  return std::move(*found);
}

Outcome<Done> Mailboxes::rename(AccountId account_id, const std::string& id, const std::string& path) {
  const auto folder = custom_folder(account_id, id);
  if (!folder) return folder.failure();
  if (auto problem = path_problem(path)) return *problem;
  // The store result is checked again, since another thread may delete the folder or take the name
  // after custom_folder.
  switch (store_.rename_mailbox(account_id, folder->id, path)) {
    case MailboxWrite::kTaken:
      return taken();
    case MailboxWrite::kNotFound:
      return not_found("No such mailbox");
    case MailboxWrite::kDone:
      break;
  }
  return Done{};
}

Outcome<Done> Mailboxes::remove(AccountId account_id, const std::string& id) {
  const auto folder = custom_folder(account_id, id);
  if (!folder) return folder.failure();
  if (!store_.delete_mailbox(account_id, folder->id)) return not_found("No such mailbox");
  return Done{};
}

}  // namespace velmor::server
