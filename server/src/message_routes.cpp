// /mailboxes/{mailbox}/messages, /mailboxes/messages and /threads: reading and filing messages.
#include "api_access.h"
#include "api_json.h"
#include "api_routes.h"
#include "message_json.h"
#include "url_encoding.h"

namespace velmor::server {

namespace {

// Upper bound on batch items, and separately on thread ids, that one change or move body may name;
// a longer list is refused before the store is touched.
constexpr std::size_t kMaxSelection = 5000;

// An id the client may send as a number or as text.
std::optional<std::string> id_text(const nlohmann::json& value) {
  // Text passes through unchecked here; parse_ref or Messages::move decides whether it is an id.
  if (value.is_string()) return value.get<std::string>();
  // Only non-negative integers become decimal text; a negative or fractional number, a boolean or
  // null gives nullopt, which callers report as an invalid request.
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  return std::nullopt;
}

// `batch` (list of {mailbox, uid}) and `threads` (list of thread ids) of a change or move body.
Outcome<MessageSelection> parse_selection(const nlohmann::json& body) {
  MessageSelection selection;
  // A missing or null batch leaves selection.batch empty instead of failing; update and move then
  // require threads to be non-empty.
  if (const auto batch = body.find("batch"); batch != body.end() && !batch->is_null()) {
    if (!batch->is_array() || batch->size() > kMaxSelection) return invalid("batch must be a list of messages");
    for (const auto& item : *batch) {
      // Each item must be an object carrying both keys; one bad item ends the whole parse with a
      // single error rather than being skipped.
      const auto mailbox = item.is_object() && item.contains("mailbox") ? id_text(item["mailbox"]) : std::nullopt;
      const auto uid = item.is_object() && item.contains("uid") ? id_text(item["uid"]) : std::nullopt;
      // Both texts must be decimal ids, e.g. {"mailbox": "12", "uid": 7} gives the reference with
      // mailbox 12 and uid 7.
      const auto ref = mailbox && uid ? Messages::parse_ref(*mailbox, *uid) : std::nullopt;
      if (!ref) return invalid("batch items need a mailbox id and a uid");
      selection.batch.push_back(*ref);
    }
  }
  Fields fields(body);
  // The list's type and its 256 argument are handled by Fields; only the count against
  // kMaxSelection is checked here.
  if (auto threads = fields.optional_text_list("threads", 256)) {
    if (threads->size() > kMaxSelection) return invalid("threads lists too many threads");
    selection.threads = std::move(*threads);
  }
  // Fields records a type error instead of returning it, so failure() has to be read after the
  // last field.
  if (fields.failure()) return *fields.failure();
  return selection;
}

// Serves stored bytes as a download: the stored content type is sent, nosniff stops the browser
// guessing another, the attachment disposition keeps it from being shown inline, and no-store
// keeps it out of caches.
Response attachment_response(const AttachmentFile& file) {
  Response response;
  response.headers["Content-Type"] = file.info.content_type;
  response.headers["Content-Disposition"] = "attachment";
  response.headers["X-Content-Type-Options"] = "nosniff";
  response.headers["Cache-Control"] = "no-store";
  response.body = file.bytes;
  return response;
}

}  // namespace

void add_message_routes(ApiRouter& router, const ApiServices& services) {
  auto& messages = services.messages;
  auto& sessions = services.sessions;

  router.add("PATCH", "/v1/mailboxes/messages",
             signed_in(sessions, [&](const Request& request, const PathParams&, const Caller& caller) {
               const auto body = parse_object(request);
               if (!body) return failure_response(body.failure());
               const auto selection = parse_selection(*body);
               if (!selection) return failure_response(selection.failure());
               // A second Fields reader over the same body reads the change's own keys;
               // parse_selection has already reported any error in batch or threads.
               Fields fields(*body);
               MessageChange change;
               // seen and flagged stay without a value when their keys are absent, while
               // detachDraftReference becomes false when absent.
               change.seen = fields.optional_boolean("seen");
               change.flagged = fields.optional_boolean("flagged");
               change.detach_draft_reference = fields.optional_boolean("detachDraftReference").value_or(false);
               if (fields.failure()) return failure_response(*fields.failure());
               // Every store call is given caller.account_id, so a selection is always taken
               // within the signed-in account.
               const auto updated = messages.update(caller.account_id, *selection, change);
               return updated ? success_response() : failure_response(updated.failure());
             }));

  router.add("PUT", "/v1/mailboxes/messages",
             signed_in(sessions, [&](const Request& request, const PathParams&, const Caller& caller) {
               const auto body = parse_object(request);
               if (!body) return failure_response(body.failure());
               const auto selection = parse_selection(*body);
               if (!selection) return failure_response(selection.failure());
               // The destination may be a number or text like batch ids; a missing key gives the
               // same error as an unusable value.
               const auto destination = body->contains("destination") ? id_text((*body)["destination"]) : std::nullopt;
               if (!destination) return failure_response(invalid("destination must be a mailbox id"));
               const auto moved = messages.move(caller.account_id, *selection, *destination);
               if (!moved) return failure_response(moved.failure());
               auto results = nlohmann::json::array();
               for (const auto& ref : *moved) {
                 // Each moved message's new place is listed in the order move returns them, with
                 // the mailbox id turned into text.
                 results.push_back({{"destUid", ref.uid}, {"destMailbox", std::to_string(ref.mailbox)}});
               }
               return json_response({{"success", true}, {"messages", results}});
             }));

  router.add("GET", "/v1/mailboxes/{mailbox}/messages",
             signed_in(sessions, [&](const Request& request, const PathParams& params, const Caller& caller) {
               // Without cursor the first page is listed; an absent search is passed on as an
               // empty string.
               const auto cursor = query_parameter(request.query, "cursor");
               const auto search = query_parameter(request.query, "search").value_or("");
               // The mailbox path segment goes through unparsed; Messages::list answers not found
               // for one that is not a decimal id.
               const auto page = messages.list(caller.account_id, params.at("mailbox"), cursor, search);
               if (!page) return failure_response(page.failure());
               return json_response(message_page_json(*page));
             }));

  router.add("GET", "/v1/mailboxes/{mailbox}/messages/{id}",
             signed_in(sessions, [&](const Request&, const PathParams& params, const Caller& caller) {
               const auto message = messages.get(caller.account_id, params.at("mailbox"), params.at("id"));
               if (!message) return failure_response(message.failure());
               return json_response(message_json(*message));
             }));

  router.add("DELETE", "/v1/mailboxes/{mailbox}/messages/{id}",
             signed_in(sessions, [&](const Request&, const PathParams& params, const Caller& caller) {
               const auto removed = messages.remove(caller.account_id, params.at("mailbox"), params.at("id"));
               return removed ? success_response() : failure_response(removed.failure());
             }));

  router.add("GET", "/v1/mailboxes/{mailbox}/messages/{id}/attachments/{file}",
             signed_in(sessions, [&](const Request&, const PathParams& params, const Caller& caller) {
               // The attachment id from the path is handed to the store as text, together with the
               // parsed message reference.
               const auto file =
                   messages.attachment(caller.account_id, params.at("mailbox"), params.at("id"), params.at("file"));
               if (!file) return failure_response(file.failure());
               return attachment_response(*file);
             }));

  router.add("GET", "/v1/threads/{id}",
             signed_in(sessions, [&](const Request&, const PathParams& params, const Caller& caller) {
               // Each message of the thread is written with message_json; Messages::thread answers
               // not found when the store returns none.
               const auto thread = messages.thread(caller.account_id, params.at("id"));
               if (!thread) return failure_response(thread.failure());
               auto results = nlohmann::json::array();
               for (const auto& message : *thread) results.push_back(message_json(message));
               return json_response({{"results", results}});
             }));

  router.add("PATCH", "/v1/threads/{id}/seen",
             signed_in(sessions, [&](const Request&, const PathParams& params, const Caller& caller) {
               MessageChange change;
               change.seen = true;
               // The selection is built in place as an empty batch and a one-entry thread list, so
               // the thread id is not checked here and update only needs the selection to be
               // non-empty.
               const auto updated = messages.update(caller.account_id, {{}, {params.at("id")}}, change);
               return updated ? success_response() : failure_response(updated.failure());
             }));
}

}  // namespace velmor::server
