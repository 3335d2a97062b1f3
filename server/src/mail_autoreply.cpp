// Automatic replies of MailSubmit: sent on local delivery while the recipient's record is enabled and
// within its period, for the chosen addresses, at most once per sender and period.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "address_names.h"
#include "iso_time.h"
#include "mail_submit.h"

namespace velmor::server {

namespace {

constexpr const char* kDefaultSubject = "Autoreply";

// A record answers only when enabled is exactly true, start parses and is not after now, end is
// absent, null or a parseable time not before now, and the receiving address id is listed in
// addresses; a missing or unreadable start refuses.
bool answers_now(const nlohmann::json& record, const std::string& address_id, std::int64_t now) {
  if (!record.is_object() || record.value("enabled", false) != true) return false;
  const auto start = parse_iso_time(record.value("start", ""));
  if (!start || *start > now) return false;
  if (record.contains("end") && !record["end"].is_null()) {
    const auto end = parse_iso_time(record.value("end", ""));
    if (!end || *end < now) return false;
  }
  const auto addresses = record.value("addresses", nlohmann::json::array());
  return std::find(addresses.begin(), addresses.end(), address_id) != addresses.end();
}

}  // namespace

void MailSubmit::send_autoreplies(const Delivery& delivery, std::int64_t now) {
  const auto original = nlohmann::json::parse(delivery.copies.front().message.from);
  const std::string sender = original.value("address", "");
  // Index 0 is the submitter's own copy, so only recipients' inbox copies are considered.
  for (std::size_t i = 1; i < delivery.copies.size(); ++i) {
    const auto& copy = delivery.copies[i];
    if (!copy.message.address_id) continue;
    const auto stored = store_.autoreply(copy.account_id);
    if (!stored) continue;
    // Parsed without exceptions: unreadable stored text becomes a discarded value, which
    // answers_now refuses.
    const auto record = nlohmann::json::parse(*stored, nullptr, false);
    if (!answers_now(record, *copy.message.address_id, now)) continue;
    const auto receiving = store_.find_address(copy.account_id, *copy.message.address_id);
    if (!receiving) continue;
    const auto own = receiving->local_part + "@" + mail_domain_;
    if (ascii_lower(own) == ascii_lower(sender)) continue;
    // The mark is keyed by the lowercased sender and the record's start text, so each sender gets
    // one reply per period and a new start opens a new period.
    if (!mail_.mark_autoreplied(copy.account_id, ascii_lower(sender), record.value("start", ""))) continue;

    OutgoingMessage reply;
    reply.from = {own, receiving->name, ""};
    reply.to = {{sender, original.value("name", sender), ""}};
    reply.subject = record.value("subject", "");
    if (reply.subject.empty()) reply.subject = kDefaultSubject;
    reply.html = record.value("html", "");
    const auto recipients = resolve(reply);
    // Passing true keeps deliver from calling send_autoreplies again; if the sender cannot be
    // resolved, no reply goes out.
    if (recipients) deliver(copy.account_id, *receiving, reply, *recipients, true);
  }
}

}  // namespace velmor::server
