// /messages/...: submit, drafts, password-protected mail and its content and reply; contact suggestions.
#include <velmor/crypto/encoding.h>

#include "address_names.h"
#include "api_access.h"
#include "api_json.h"
#include "api_routes.h"
#include "message_json.h"
#include "url_encoding.h"

namespace velmor::server {

namespace {

// Cap on the html and text bodies, in bytes.
constexpr std::size_t kMaxBodyTextBytes = 16 * 1024 * 1024;
// Cap on one attachment's base64 text, before any decoding.
constexpr std::size_t kMaxFileBase64Bytes = 36 * 1024 * 1024;
// Number of suggestions returned per request.
constexpr int kSuggestionLimit = 10;

// Only the address is required; a missing name or secret becomes an empty string. All fields are
// read before failure() is checked, so the first problem found is reported.
Outcome<OutgoingParticipant> parse_participant(const nlohmann::json& value) {
  if (!value.is_object()) return invalid("participants must be objects with an address");
  Fields fields(value);
  OutgoingParticipant participant;
  participant.address = fields.text("address", 320);
  participant.name = fields.optional_text("name", 1024).value_or("");
  participant.secret = fields.optional_text("secret", 4096).value_or("");
  if (fields.failure()) return *fields.failure();
  return participant;
}

// An absent or null list adds nothing and is no error; the first bad item ends parsing with its
// failure, and items before it stay appended to list.
std::optional<Failure> parse_participants(const nlohmann::json& body, const char* name,
                                          std::vector<OutgoingParticipant>& list) {
  const auto found = body.find(name);
  if (found == body.end() || found->is_null()) return std::nullopt;
  if (!found->is_array()) return invalid(std::string(name) + " must be a list");
  for (const auto& item : *found) {
    auto participant = parse_participant(item);
    if (!participant) return participant.failure();
    list.push_back(std::move(*participant));
  }
  return std::nullopt;
}

std::optional<Failure> parse_attachments(const nlohmann::json& body, std::vector<OutgoingAttachment>& list) {
  const auto found = body.find("attachments");
  if (found == body.end() || found->is_null()) return std::nullopt;
  if (!found->is_array()) return invalid("attachments must be a list");
  // Sums the encoded length over all attachments, so the size limit applies to the whole message,
  // not to each file.
  std::size_t encoded_total = 0;
  for (const auto& item : *found) {
    if (!item.is_object()) return invalid("attachments must be objects");
    Fields fields(item);
    OutgoingAttachment attachment;
    attachment.filename = fields.text("filename", 1024);
    // A missing content type defaults to application/octet-stream, and a missing disposition to
    // attachment.
    attachment.content_type = fields.optional_text("contentType", 255).value_or("application/octet-stream");
    attachment.disposition = fields.optional_text("contentDisposition", 32).value_or("attachment");
    attachment.cid = fields.optional_text("cid", 1024).value_or("");
    const auto content = fields.text("content", kMaxFileBase64Bytes);
    if (fields.failure()) return *fields.failure();
    // Refused before decoding: base64 carries three bytes in four characters.
    encoded_total += content.size();
    // Estimates the decoded size as four characters to three bytes: 4000 characters give 3000. The
    // +2 allows for up to two padding characters that the estimate counts as bytes.
    if (encoded_total / 4 * 3 > MailSubmit::kMaxAttachmentBytes + 2) return invalid(MailSubmit::kTooLarge);
    const auto bytes = crypto::from_base64(content);
    if (!bytes) return invalid("attachment content must be base64");
    attachment.bytes.assign(bytes->begin(), bytes->end());
    list.push_back(std::move(attachment));
  }
  return std::nullopt;
}

std::optional<Failure> parse_reference(const nlohmann::json& body, std::optional<OutgoingReference>& reference) {
  const auto found = body.find("reference");
  if (found == body.end() || found->is_null()) return std::nullopt;
  if (!found->is_object()) return invalid("reference must be an object");
  const auto& value = *found;
  // Accepts a string or an unsigned number, so {"mailbox": 3} and {"mailbox": "3"} read the same;
  // a negative number or any other type counts as missing.
  const auto text_of = [&value](const char* name) -> std::optional<std::string> {
    if (!value.contains(name)) return std::nullopt;
    if (value[name].is_string()) return value[name].get<std::string>();
    if (value[name].is_number_unsigned()) return std::to_string(value[name].get<std::uint64_t>());
    return std::nullopt;
  };
  const auto mailbox = text_of("mailbox");
  const auto id = text_of("id");
  const auto ref = mailbox && id ? Messages::parse_ref(*mailbox, *id) : std::nullopt;
  if (!ref) return invalid("reference needs a mailbox id and a message id");
  // A reference without an action defaults to "reply".
  reference = OutgoingReference{text_of("action").value_or("reply"), *ref};
  return std::nullopt;
}

// The fields every submit body shares; html as one text or a list of texts.
Outcome<OutgoingMessage> parse_outgoing(const nlohmann::json& body) {
  OutgoingMessage message;
  // from is required and must be an object with an address.
  const auto from = body.contains("from") ? parse_participant(body["from"])
                                          : Outcome<OutgoingParticipant>(invalid("from is required"));
  if (!from) return from.failure();
  message.from = *from;
  // The three recipient lists share one parser; the first failing list stops the whole parse.
  for (const auto& [name, list] : {std::pair{"to", &message.to}, {"cc", &message.cc}, {"bcc", &message.bcc}}) {
    if (auto problem = parse_participants(body, name, *list)) return *problem;
  }
  if (auto problem = parse_attachments(body, message.attachments)) return *problem;
  if (auto problem = parse_reference(body, message.reference)) return *problem;
  // A list of html parts is joined in order, and the size cap applies to the joined text.
  if (const auto html = body.find("html"); html != body.end() && html->is_array()) {
    for (const auto& part : *html) {
      if (!part.is_string()) return invalid("html must be text or a list of texts");
      message.html += part.get<std::string>();
    }
    if (message.html.size() > kMaxBodyTextBytes) return invalid("html is too long");
  } else {
    Fields html_field(body);
    message.html = html_field.optional_text("html", kMaxBodyTextBytes).value_or("");
    if (html_field.failure()) return *html_field.failure();
  }
  Fields fields(body);
  message.subject = fields.optional_text("subject", 4096).value_or("");
  message.text = fields.optional_text("text", kMaxBodyTextBytes).value_or("");
  message.encrypted = fields.optional_boolean("encrypted").value_or(false);
  message.encryption_type = fields.optional_text("encryptionType", 16).value_or("");
  // replaceDraftId is optional, and null counts as absent; when present it must be an integer of
  // at least 1.
  if (fields.has("replaceDraftId") && !body["replaceDraftId"].is_null()) {
    message.replace_draft_id = fields.integer("replaceDraftId", 1, INT64_MAX);
  }
  if (fields.failure()) return *fields.failure();
  return message;
}

// The uid goes out as a number and the mailbox id as a string.
Response stored_response(const Outcome<MessageRef>& stored) {
  if (!stored) return failure_response(stored.failure());
  return json_response({{"id", stored->uid}, {"mailbox", std::to_string(stored->mailbox)}});
}

}  // namespace

void add_submit_routes(ApiRouter& router, const ApiServices& services) {
  auto& submit = services.submit;
  auto& sessions = services.sessions;

  router.add("POST", "/v1/messages/submit",
             signed_in(sessions, [&](const Request& request, const PathParams&, const Caller& caller) {
               const auto body = parse_object(request);
               if (!body) return failure_response(body.failure());
               const auto message = parse_outgoing(*body);
               if (!message) return failure_response(message.failure());
               return stored_response(submit.send(caller.account_id, *message));
             }));

  router.add("POST", "/v1/messages/drafts/submit",
             signed_in(sessions, [&](const Request& request, const PathParams&, const Caller& caller) {
               const auto body = parse_object(request);
               if (!body) return failure_response(body.failure());
               const auto message = parse_outgoing(*body);
               if (!message) return failure_response(message.failure());
               return stored_response(submit.save_draft(caller.account_id, *message));
             }));

  router.add("POST", "/v1/messages/password-encrypted/submit",
             signed_in(sessions, [&](const Request& request, const PathParams&, const Caller& caller) {
               const auto body = parse_object(request);
               if (!body) return failure_response(body.failure());
               auto message = parse_outgoing(*body);
               if (!message) return failure_response(message.failure());
               Fields fields(*body);
               // text and expiredAt are required here, while hint may be left out.
               PasswordMessage protected_message{*message, fields.text("text", kMaxBodyTextBytes),
                                                 fields.optional_text("hint", 1024).value_or(""),
                                                 fields.text("expiredAt", 64)};
               if (fields.failure()) return failure_response(*fields.failure());
               const auto sent = submit.send_password(caller.account_id, protected_message);
               if (!sent) return failure_response(sent.failure());
               return json_response(message_json(*sent));
             }));

  // Open to anyone with the link: the key is the credential, the limit keeps guessing slow.
  router.add("GET", "/v1/encrypted-content/{key}",
             limited(services.limiter, services.client_limit, "encrypted-content",
                     [&](const Request&, const PathParams& params) {
                       // Needs no sign-in; the key in the path alone selects the content, and only
                       // content and hint are returned.
                       const auto content = submit.encrypted_content(params.at("key"));
                       if (!content) return failure_response(content.failure());
                       return json_response({{"content", content->content}, {"hint", content->hint}});
                     }));

  router.add("POST", "/v1/messages/password-encrypted/reply",
             limited(services.limiter, services.client_limit, "encrypted-reply",
                     [&](const Request& request, const PathParams&) {
                       const auto body = parse_object(request);
                       if (!body) return failure_response(body.failure());
                       Fields fields(*body);
                       // key, from and to are required; subject and html default to empty.
                       PasswordReply reply{fields.text("key", 256), fields.text("from", 320), fields.text("to", 320),
                                           fields.optional_text("subject", 4096).value_or(""),
                                           fields.optional_text("html", kMaxBodyTextBytes).value_or("")};
                       if (fields.failure()) return failure_response(*fields.failure());
                       const auto sent = submit.reply_password(reply);
                       return sent ? success_response() : failure_response(sent.failure());
                     }));

  router.add("GET", "/v1/contacts/suggestions",
             signed_in(sessions, [&](const Request& request, const PathParams&, const Caller& caller) {
               // A missing address parameter becomes an empty prefix.
               const auto prefix = query_parameter(request.query, "address").value_or("");
               auto results = nlohmann::json::array();
               for (const auto& person : services.contacts.suggestions(caller.account_id, prefix, kSuggestionLimit)) {
                 results.push_back({{"address", person.address}, {"name", person.name}});
               }
               return json_response({{"results", results}});
             }));
}

}  // namespace velmor::server
