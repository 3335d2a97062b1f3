// /mailboxes: the mailbox list with counts, and custom folders.
#include "api_access.h"
#include "api_json.h"
#include "api_routes.h"
#include "message_json.h"

namespace velmor::server {

namespace {

// Reads the single "path" field shared by create and rename, with 1024 passed to Fields::text as
// its limit. Fields holds the first failure, so it is checked once after reading, and a body that
// is not a JSON object fails before that.
Outcome<std::string> path_of(const Request& request) {
  const auto body = parse_object(request);
  if (!body) return body.failure();
  Fields fields(*body);
  auto path = fields.text("path", 1024);
  if (fields.failure()) return *fields.failure();
  return path;
}

}  // namespace

// Each handler passes caller.account_id from signed_in to the mailbox service, never an account
// taken from the request, and turns a failed Outcome into failure_response.
void add_mailbox_routes(ApiRouter& router, const ApiServices& services) {
  // The lambdas capture these by reference, so the services must outlive the router.
  auto& mailboxes = services.mailboxes;
  auto& sessions = services.sessions;

  router.add("GET", "/v1/mailboxes", signed_in(sessions, [&](const Request&, const PathParams&, const Caller& caller) {
               auto results = nlohmann::json::array();
               for (const auto& mailbox : mailboxes.list(caller.account_id)) results.push_back(mailbox_json(mailbox));
               return json_response({{"results", results}});
             }));

  // Answers with the new mailbox's JSON, so the client learns the id it was given.
  router.add("POST", "/v1/mailboxes",
             signed_in(sessions, [&](const Request& request, const PathParams&, const Caller& caller) {
               const auto path = path_of(request);
               if (!path) return failure_response(path.failure());
               const auto created = mailboxes.create(caller.account_id, *path);
               if (!created) return failure_response(created.failure());
               return json_response(mailbox_json(*created));
             }));

  router.add("PATCH", "/v1/mailboxes/{id}",
             signed_in(sessions, [&](const Request& request, const PathParams& params, const Caller& caller) {
               const auto path = path_of(request);
               if (!path) return failure_response(path.failure());
               // The id stays the raw path string; Mailboxes parses it and refuses main mailboxes.
               const auto renamed = mailboxes.rename(caller.account_id, params.at("id"), *path);
               return renamed ? success_response() : failure_response(renamed.failure());
             }));

  router.add("DELETE", "/v1/mailboxes/{id}",
             signed_in(sessions, [&](const Request&, const PathParams& params, const Caller& caller) {
               const auto removed = mailboxes.remove(caller.account_id, params.at("id"));
               return removed ? success_response() : failure_response(removed.failure());
             }));
}

}  // namespace velmor::server
