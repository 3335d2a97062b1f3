/*
 * Validates and stores an account's automatic-reply record and registers push devices through the
 * Store. set_autoreply checks the known fields with autoreply_problem, then the size of the
 * serialized text, and stores that text; autoreply parses it back, or builds a disabled record
 * starting now when nothing was stored.
 */
#include "account_settings.h"

#include <algorithm>

#include "iso_time.h"

namespace velmor::server {

namespace {

// Applies to the compact JSON text, checked only after every field is valid.
constexpr std::size_t kMaxAutoreplyBytes = 1024 * 1024;
constexpr std::size_t kMaxAutoreplyAddresses = 1000;

// Returns the first problem found, in the order enabled, start, end, addresses, subject, html;
// nullopt when all hold. Fields it does not know are not checked.
std::optional<std::string> autoreply_problem(const nlohmann::json& record) {
  // Yields a pointer or null, so a missing key never reaches the const operator[].
  const auto field = [&](const char* name) { return record.contains(name) ? &record[name] : nullptr; };
  const auto* enabled = field("enabled");
  if (!enabled || !enabled->is_boolean()) return "enabled must be true or false";
  const auto* start = field("start");
  if (!start || !start->is_string() || !is_iso_time(start->get_ref<const std::string&>())) {
    return "start must be an ISO 8601 date-time";
  }
  const auto* end = field("end");
  // end may be absent, null or a valid date-time.
  if (end && !end->is_null() && (!end->is_string() || !is_iso_time(end->get_ref<const std::string&>()))) {
    return "end must be an ISO 8601 date-time or null";
  }
  const auto* addresses = field("addresses");
  // An empty list is accepted; each item only has to be a string.
  if (!addresses || !addresses->is_array() || addresses->size() > kMaxAutoreplyAddresses ||
      !std::all_of(addresses->begin(), addresses->end(), [](const nlohmann::json& id) { return id.is_string(); })) {
    return "addresses must be a list of address ids";
  }
  for (const char* name : {"subject", "html"}) {
    const auto* text = field(name);
    if (!text || !text->is_string()) return std::string(name) + " must be text";
  }
  return std::nullopt;
}

}  // namespace

nlohmann::json AccountSettings::autoreply(AccountId account_id) {
  // The stored text is returned as parsed, unknown fields included.
  if (const auto stored = store_.autoreply(account_id)) return nlohmann::json::parse(*stored);
  return {{"enabled", false}, {"start", iso_time(unix_now())},
          {"end", nullptr},   {"addresses", nlohmann::json::array()},
          {"subject", ""},    {"html", ""}};
}

Outcome<Done> AccountSettings::set_autoreply(AccountId account_id, const nlohmann::json& record) {
  if (auto problem = autoreply_problem(record)) return invalid(*problem);
  auto text = record.dump();
  // For example, text of 1,048,577 bytes is refused and nothing is stored.
  if (text.size() > kMaxAutoreplyBytes) return invalid("The automatic reply is too large");
  store_.set_autoreply(account_id, text);
  return Done{};
}

Outcome<Done> AccountSettings::register_device(AccountId account_id, const Device& device) {
  // Both deviceId and token must be non-empty.
  if (device.device_id.empty() || device.push_token.empty()) return invalid("deviceId and token are required");
  store_.put_device(account_id, device, unix_now());
  return Done{};
}

}  // namespace velmor::server
