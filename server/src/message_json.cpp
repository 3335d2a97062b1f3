/*
 * Turns stored mailbox and message records into the JSON the API returns. message_page_json builds
 * each row with message_json, which parses participant lists and encrypted content kept as JSON
 * text, and adds optional keys only when their field is set. Mailbox ids become decimal strings,
 * while message uids are written as they are.
 */
#include "message_json.h"

#include <utility>

#include "iso_time.h"

namespace velmor::server {

namespace {

// Participants are stored as JSON the service wrote itself.
nlohmann::json stored_json(const std::string& text) { return nlohmann::json::parse(text, nullptr, false); }

nlohmann::json attachment_json(const AttachmentInfo& attachment) {
  nlohmann::json json{{"id", attachment.id},
                      {"filename", attachment.filename},
                      {"contentType", attachment.content_type},
                      {"size", attachment.size},
                      {"disposition", attachment.disposition}};
  // cid appears only for attachments that have one, such as inline parts.
  if (!attachment.cid.empty()) json["cid"] = attachment.cid;
  return json;
}

}  // namespace

// name repeats path.
nlohmann::json mailbox_json(const Mailbox& mailbox) {
  return {{"id", std::to_string(mailbox.id)},
          {"path", mailbox.path},
          {"name", mailbox.path},
          {"total", mailbox.total},
          {"unseen", mailbox.unseen}};
}

nlohmann::json message_json(const StoredMessage& message) {
  auto attachments = nlohmann::json::array();
  for (const auto& attachment : message.attachments) attachments.push_back(attachment_json(attachment));
  // draftReference is always present, null unless replaced below, while encryptionType, secret,
  // encryptedContent, expiredAt and address are left out when unset.
  nlohmann::json json{{"id", message.uid},
                      {"mailbox", std::to_string(message.mailbox)},
                      {"thread", message.thread},
                      {"threadSize", message.thread_size},
                      {"from", stored_json(message.from)},
                      {"to", stored_json(message.to)},
                      {"cc", stored_json(message.cc)},
                      {"bcc", stored_json(message.bcc)},
                      {"subject", message.subject},
                      {"intro", message.intro},
                      {"date", message.date},
                      {"idate", iso_time(message.idate)},
                      {"seen", message.seen},
                      {"flagged", message.flagged},
                      {"attachments", std::move(attachments)},
                      {"html", message.html},
                      {"text", message.text},
                      {"encrypted", message.encrypted},
                      {"draftReference", nullptr}};
  if (!message.encryption_type.empty()) json["encryptionType"] = message.encryption_type;
  if (!message.secret.empty()) json["secret"] = message.secret;
  if (message.encrypted_content) {
    json["encryptedContent"] = stored_json(*message.encrypted_content);
    // expiredAt repeats the key inside encryptedContent, or "" when that key is absent.
    json["expiredAt"] = json["encryptedContent"].value("expiredAt", "");
  }
  if (message.draft_reference) {
    json["draftReference"] = {{"id", message.draft_reference->uid},
                              {"mailbox", std::to_string(message.draft_reference->mailbox)}};
  }
  if (message.address_id) json["address"] = *message.address_id;
  return json;
}

nlohmann::json message_page_json(const MessageListPage& page) {
  auto results = nlohmann::json::array();
  for (const auto& message : page.messages) results.push_back(message_json(message));
  // Moved, not listed in the initialiser: a list copies its elements, here the whole page.
  nlohmann::json json{{"total", page.total}, {"success", true}};
  json["results"] = std::move(results);
  // nextCursor is present only when the page carries one.
  if (page.next_cursor) json["nextCursor"] = *page.next_cursor;
  return json;
}

}  // namespace velmor::server
