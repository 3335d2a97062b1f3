/*
 * Implements Messages by checking request ids and passing them to the MailStore, turning the
 * store's empty answers into not-found or invalid Failures. Ids arrive as text and go through
 * parse_decimal_id. List pages ask for one message more than kPageSize to learn whether another
 * page exists, and encode the last shown message's idate and uid as the cursor that the next list
 * call decodes.
 */
#include "messages.h"

#include "decimal_id.h"

namespace velmor::server {

namespace {

Failure no_message() { return not_found("No such message"); }

// "<idate>.<uid>" of the page's last message.
std::string encode_cursor(const StoredMessage& last) {
  // A message with idate 42 and uid 7 gives "42.7".
  return std::to_string(last.idate) + "." + std::to_string(last.uid);
}

std::optional<ListCursor> decode_cursor(const std::string& text) {
  const auto dot = text.find('.');
  // Only the first dot splits the text; if either half is not a decimal id, the cursor is refused.
  if (dot == std::string::npos) return std::nullopt;
  const auto idate = parse_decimal_id(std::string_view(text).substr(0, dot));
  const auto uid = parse_decimal_id(std::string_view(text).substr(dot + 1));
  if (!idate || !uid) return std::nullopt;
  return ListCursor{*idate, *uid};
}

}  // namespace

std::optional<MessageRef> Messages::parse_ref(const std::string& mailbox, const std::string& uid) {
  const auto mailbox_id = parse_decimal_id(mailbox);
  const auto number = parse_decimal_id(uid);
  if (!mailbox_id || !number) return std::nullopt;
  return MessageRef{*mailbox_id, *number};
}

Outcome<MessageListPage> Messages::list(AccountId account_id, const std::string& mailbox,
                                        const std::optional<std::string>& cursor, const std::string& search) {
  const auto mailbox_id = parse_decimal_id(mailbox);
  if (!mailbox_id) return not_found("No such mailbox");
  if (search.size() > kMaxSearchBytes) return invalid("search is too long");
  // Asks for kPageSize + 1 rows (51), so an extra row shows that a further page exists without a
  // second query.
  MessageQuery query{*mailbox_id, search, std::nullopt, kPageSize + 1};
  if (cursor) {
    query.after = decode_cursor(*cursor);
    // A cursor that does not decode is an invalid request, not an empty page.
    if (!query.after) return invalid("cursor is not one this service gave");
  }
  auto found = store_.list_messages(account_id, query);
  // Every nullopt from the store is reported as a missing mailbox.
  if (!found) return not_found("No such mailbox");
  MessageListPage page{found->total, std::move(found->messages), std::nullopt};
  // With 51 rows the extra one is dropped and the 50th becomes the cursor; 50 or fewer rows mean
  // the last page, which has no next_cursor.
  if (page.messages.size() > static_cast<std::size_t>(kPageSize)) {
    page.messages.pop_back();
    page.next_cursor = encode_cursor(page.messages.back());
  }
  return page;
}

Outcome<StoredMessage> Messages::get(AccountId account_id, const std::string& mailbox, const std::string& uid) {
  const auto ref = parse_ref(mailbox, uid);
  // A malformed mailbox or uid skips the store and gives the same not-found answer as a missing
  // message.
  auto found = ref ? store_.find_message(account_id, *ref) : std::nullopt;
  if (!found) return no_message();
  return std::move(*found);
}

Outcome<AttachmentFile> Messages::attachment(AccountId account_id, const std::string& mailbox, const std::string& uid,
                                             const std::string& attachment_id) {
  const auto ref = parse_ref(mailbox, uid);
  auto found = ref ? store_.find_attachment(account_id, *ref, attachment_id) : std::nullopt;
  if (!found) return not_found("No such attachment");
  return std::move(*found);
}

Outcome<std::vector<StoredMessage>> Messages::thread(AccountId account_id, const std::string& thread) {
  auto messages = store_.thread_messages(account_id, thread);
  // An empty result is all the store gives, so an unknown thread id and a thread with no messages
  // for this account both read as not found.
  if (messages.empty()) return not_found("No such thread");
  return messages;
}

Outcome<Done> Messages::update(AccountId account_id, const MessageSelection& selection, const MessageChange& change) {
  // Only an empty selection fails here; once it is non-empty, the call answers success with no
  // outcome for each message.
  if (selection.batch.empty() && selection.threads.empty()) return invalid("batch or threads is required");
  store_.update_messages(account_id, selection, change);
  return Done{};
}

Outcome<std::vector<MessageRef>> Messages::move(AccountId account_id, const MessageSelection& selection,
                                                const std::string& destination) {
  if (selection.batch.empty() && selection.threads.empty()) return invalid("batch or threads is required");
  const auto mailbox_id = parse_decimal_id(destination);
  // A destination that is not a decimal id skips the store and answers like a missing mailbox.
  auto moved = mailbox_id ? store_.move_messages(account_id, selection, *mailbox_id) : std::nullopt;
  if (!moved) return not_found("No such mailbox");
  return std::move(*moved);
}

Outcome<Done> Messages::remove(AccountId account_id, const std::string& mailbox, const std::string& uid) {
  const auto ref = parse_ref(mailbox, uid);
  // The short circuit keeps a malformed ref from reaching delete_message; a false from the store
  // is also reported as no message.
  if (!ref || !store_.delete_message(account_id, *ref)) return no_message();
  return Done{};
}

}  // namespace velmor::server
