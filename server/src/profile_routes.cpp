// /users: the profile, its deletion, device registration and activity.
#include <algorithm>

#include "api_access.h"
#include "api_json.h"
#include "api_routes.h"

namespace velmor::server {

namespace {

// Cap on the number of entries in hiddenAliases and mailboxPositions.
constexpr std::size_t kMaxListItems = 1000;

// hiddenAliases and mailboxPositions are kept as JSON text and parsed back into values here.
// nlohmann::json::parse throws on text that is not valid JSON, so writers must store dump()
// output, as read_profile_change does. The address is the username joined to the mail domain.
nlohmann::json profile_json(const Account& account, const std::string& mail_domain) {
  return {{"address", account.username + "@" + mail_domain},
          {"username", account.username},
          {"name", account.name},
          {"timezone", account.timezone},
          {"timezoneAuto", account.timezone_auto},
          {"timeFormat", account.time_format},
          {"hiddenAliases", nlohmann::json::parse(account.hidden_aliases)},
          {"mailboxPositions", nlohmann::json::parse(account.mailbox_positions)},
          {"required2fa", account.required_2fa},
          {"authenticatorApp", account.authenticator_app}};
}

// mailboxPositions: a list of {index: whole number from 0, id: text}.
bool is_mailbox_positions(const nlohmann::json& value) {
  // Accepts at most 1000 items. Each must be an object with exactly the keys index and id, where
  // index is a non-negative integer and id is a string of at most 256 bytes.
  // [{"index":0,"id":"a"}] passes; an item with an extra key or with index -1 fails.
  if (!value.is_array() || value.size() > kMaxListItems) return false;
  return std::all_of(value.begin(), value.end(), [](const nlohmann::json& item) {
    return item.is_object() && item.size() == 2 && item.contains("index") && item["index"].is_number_integer() &&
           item["index"].get<std::int64_t>() >= 0 && item.contains("id") && item["id"].is_string() &&
           item["id"].get_ref<const std::string&>().size() <= 256;
  });
}

// The only keys a PATCH may carry. Any other key is refused, even one the profile shows, such as
// required2fa.
constexpr const char* kWritableFields[] = {
    "name", "timeFormat", "timezoneAuto", "timezone", "authenticatorApp", "hiddenAliases", "mailboxPositions"};

// Unknown keys are refused before any field is read, so a body with a single bad key yields no
// change at all. A field left out stays an empty optional in the change. The list fields are
// turned into JSON text for storage.
Outcome<ProfileChange> read_profile_change(const nlohmann::json& body) {
  for (const auto& [key, value] : body.items()) {
    if (std::find(std::begin(kWritableFields), std::end(kWritableFields), key) == std::end(kWritableFields)) {
      return invalid(key + " cannot be changed here");
    }
  }
  Fields fields(body);
  ProfileChange change;
  change.name = fields.optional_text("name", 1024);
  change.time_format = fields.optional_text("timeFormat", 8);
  change.timezone_auto = fields.optional_boolean("timezoneAuto");
  // A null time zone clears it.
  change.timezone =
      fields.has("timezone") ? fields.optional_text("timezone", 64).value_or("") : std::optional<std::string>();
  change.authenticator_app = fields.optional_text("authenticatorApp", 100);
  // 64 is the limit passed for each alias. More than 1000 entries fails here, before the field
  // failure check below.
  if (const auto hidden = fields.optional_text_list("hiddenAliases", 64)) {
    if (hidden->size() > kMaxListItems) return invalid("hiddenAliases has too many entries");
    change.hidden_aliases = nlohmann::json(*hidden).dump();
  }
  // Checked only after every Fields read, so a recorded field failure is returned ahead of any
  // mailboxPositions problem.
  if (fields.failure()) return *fields.failure();
  // mailboxPositions is checked by hand rather than through Fields. What gets stored is the
  // re-serialized JSON, not the client's raw text.
  if (body.contains("mailboxPositions")) {
    if (!is_mailbox_positions(body["mailboxPositions"])) {
      return invalid("mailboxPositions must be a list of {index, id}");
    }
    change.mailbox_positions = body["mailboxPositions"].dump();
  }
  return change;
}

}  // namespace

// Registers the routes for the signed-in user's own profile, devices and activity; every handler
// acts only on caller.account_id. The mail domain is copied once at registration and captured by
// value in the GET handler, while the other handlers capture the services by reference.
void add_profile_routes(ApiRouter& router, const ApiServices& services) {
  auto& accounts = services.accounts;
  auto& sessions = services.sessions;
  auto& settings = services.settings;
  const std::string mail_domain = services.addresses.mail_domain();

  router.add("GET", "/v1/users/profile",
             signed_in(sessions, [&accounts, mail_domain](const Request&, const PathParams&, const Caller& caller) {
               const auto account = accounts.profile(caller.account_id);
               if (!account) return failure_response(account.failure());
               return json_response(profile_json(*account, mail_domain));
             }));

  router.add("PATCH", "/v1/users/profile",
             signed_in(sessions, [&](const Request& request, const PathParams&, const Caller& caller) {
               const auto body = parse_object(request);
               if (!body) return failure_response(body.failure());
               const auto change = read_profile_change(*body);
               if (!change) return failure_response(change.failure());
               const auto updated = accounts.update_profile(caller.account_id, *change);
               return updated ? success_response() : failure_response(updated.failure());
             }));

  router.add("DELETE", "/v1/users/profile",
             signed_in(sessions, [&](const Request&, const PathParams&, const Caller& caller) {
               // The answer is always success; any result of delete_account is not checked.
               accounts.delete_account(caller.account_id);
               return success_response();
             }));

  router.add("PUT", "/v1/users/devices",
             signed_in(sessions, [&](const Request& request, const PathParams&, const Caller& caller) {
               const auto body = parse_object(request);
               if (!body) return failure_response(body.failure());
               Fields fields(*body);
               Device device;
               device.device_id = fields.text("deviceId", 256);
               device.push_token = fields.text("token", 4096);
               device.platform = fields.text("platform", 32);
               if (fields.failure()) return failure_response(*fields.failure());
               // notifications must be present and must be a JSON object. Its content is not
               // checked, and it is stored as serialized JSON text.
               const auto notifications = body->find("notifications");
               if (notifications == body->end() || !notifications->is_object()) {
                 return failure_response(invalid("notifications must be an object"));
               }
               device.notifications = notifications->dump();
               const auto registered = settings.register_device(caller.account_id, device);
               return registered ? success_response() : failure_response(registered.failure());
             }));

  router.add("POST", "/v1/users/activity",
             signed_in(sessions, [&](const Request&, const PathParams&, const Caller& caller) {
               // Only touches the caller's session; the request body is not read.
               sessions.touch(caller);
               return success_response();
             }));
}

}  // namespace velmor::server
