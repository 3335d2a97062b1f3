/*
 * Validates outgoing mail and turns it into one Delivery for MailStore::deliver, for sent
 * messages, drafts, password-protected messages and replies to those. The send paths follow one
 * order: check the message, confirm the sender owns the from address, resolve each recipient to a
 * local address or external mail, then build one shared record that every copy clones. The
 * submitter's copy goes first, so the first returned reference is theirs; local recipients get
 * inbox copies without the bcc list, and external ones become outbound entries. Correspondents are
 * recorded for both sides, and sent mail then triggers automatic replies.
 */
#include "mail_submit.h"

#include <velmor/crypto/link_token.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "address_names.h"
#include "iso_time.h"
#include "mailboxes.h"
#include "message_text.h"
#include "random_token.h"

namespace velmor::server {

namespace {

// Length of the preview cut from the plain-text body.
constexpr std::size_t kIntroCharacters = 200;
constexpr std::size_t kMaxAddressBytes = 254;

nlohmann::json participant_json(const std::string& address, const std::string& name) {
  // An empty name falls back to the address, so stored participants always have a name.
  return {{"address", address}, {"name", name.empty() ? address : name}};
}

// Recipient lists as stored: without the secrets, which each copy carries for its own reader only.
std::string participants_json(const std::vector<OutgoingParticipant>& participants) {
  auto list = nlohmann::json::array();
  for (const auto& participant : participants) list.push_back(participant_json(participant.address, participant.name));
  return list.dump();
}

bool is_address(std::string_view address) {
  const auto at = address.find('@');
  // Accepts exactly one '@' with text on both sides within 254 bytes: "a@b" passes, while "@b",
  // "a@" and "a@b@c" fail.
  if (address.size() > kMaxAddressBytes || at == 0 || at == std::string_view::npos || at + 1 == address.size() ||
      address.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  // Space and every control byte below it are refused; bytes above 0x7f pass because the
  // comparison is unsigned.
  return std::none_of(address.begin(), address.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// "ATT00001", "ATT00002", ...
std::string attachment_id(std::size_t index) {
  auto number = std::to_string(index + 1);
  // Pads to five digits: index 0 gives "ATT00001" and index 41 gives "ATT00042"; past 99999 the
  // number just grows longer.
  if (number.size() < 5) number.insert(0, 5 - number.size(), '0');
  return "ATT" + number;
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains the pattern is not
  // matched again.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::vector<AttachmentFile> stored_attachments(const OutgoingMessage& message) {
  std::vector<AttachmentFile> files;
  for (std::size_t i = 0; i < message.attachments.size(); ++i) {
    const auto& attachment = message.attachments[i];
    // Ids follow list position, so the html rewritten in shared_record points at the same ids the
    // store receives.
    files.push_back({{attachment_id(i), attachment.filename, attachment.content_type,
                      static_cast<std::int64_t>(attachment.bytes.size()), attachment.disposition, attachment.cid},
                     attachment.bytes});
  }
  return files;
}

// The record every copy shares; inline images point at their stored attachment.
StoredMessage shared_record(const OutgoingMessage& message, const std::vector<AttachmentFile>& files,
                            const std::string& thread, std::int64_t now) {
  StoredMessage record;
  record.thread = thread;
  record.from = participant_json(message.from.address, message.from.name).dump();
  record.to = participants_json(message.to);
  record.cc = participants_json(message.cc);
  record.bcc = participants_json(message.bcc);
  record.subject = message.subject;
  record.html = message.html;
  for (const auto& file : files) {
    // An inline image referenced as "cid:<cid>" becomes "attachment:<id>", for example
    // "attachment:ATT00001" for the first attachment.
    if (!file.info.cid.empty()) replace_all(record.html, "cid:" + file.info.cid, "attachment:" + file.info.id);
  }
  record.text = message.text;
  record.encrypted = message.encrypted;
  record.encryption_type = message.encryption_type;
  // An end-to-end body is ciphertext: nothing of it is shown or indexed.
  if (message.encryption_type != "a2a") record.intro = leading_characters(plain_text(message.html), kIntroCharacters);
  // date and idate come from the same now, keeping the text and the sort key in step.
  record.date = iso_time(now);
  record.idate = now;
  return record;
}

std::string search_text(const OutgoingMessage& message, const StoredMessage& record, bool with_bcc) {
  std::string text = message.subject + "\n" + message.from.address + " " + message.from.name;
  for (const auto* list : {&message.to, &message.cc, &message.bcc}) {
    // Only the sender's copy indexes bcc names, so recipients cannot find hidden recipients by
    // searching.
    if (list == &message.bcc && !with_bcc) continue;
    for (const auto& participant : *list) text += "\n" + participant.address + " " + participant.name;
  }
  // Bodies of end-to-end and password messages stay out of the index.
  if (message.encryption_type != "a2a" && message.encryption_type != "password") {
    text += "\n" + plain_text(record.html);
  }
  return text;
}

}  // namespace

MailSubmit::MailSubmit(Store& store, MailStore& mail, std::string mail_domain)
    : store_(store), mail_(mail), mail_domain_(std::move(mail_domain)) {}

Outcome<Address> MailSubmit::sender_address(AccountId account_id, const std::string& address) {
  const auto wanted = ascii_lower(address);
  for (auto& own : store_.list_addresses(account_id)) {
    // The domain must be the service's own, the match ignores ASCII case, and inactive addresses
    // never qualify.
    if (own.active && ascii_lower(own.local_part + "@" + mail_domain_) == wanted) return std::move(own);
  }
  return Failure{Fault::kForbidden, "Invalid sender", "from must be one of your active addresses"};
}

std::optional<Failure> MailSubmit::message_problem(const OutgoingMessage& message, bool draft) {
  const auto recipients = message.to.size() + message.cc.size() + message.bcc.size();
  if (recipients > kMaxRecipients) return invalid("Too many recipients");
  // Drafts may have no recipients and unchecked addresses, but the recipient cap, attachment rules
  // and encryption type still apply.
  if (!draft && recipients == 0) return invalid("A message needs at least one recipient");
  if (!draft) {
    for (const auto* list : {&message.to, &message.cc, &message.bcc}) {
      for (const auto& participant : *list) {
        if (!is_address(participant.address)) return invalid("Not an e-mail address: " + participant.address);
      }
    }
  }
  std::size_t total = 0;
  for (const auto& attachment : message.attachments) {
    if (attachment.disposition != "attachment" && attachment.disposition != "inline") {
      return invalid("contentDisposition must be attachment or inline");
    }
    // Served back as a header: visible ASCII only.
    if (attachment.content_type.empty() ||
        std::any_of(attachment.content_type.begin(), attachment.content_type.end(),
                    [](char c) { return c < ' ' || c > '~'; })) {
      return invalid("contentType must be a media type");
    }
    total += attachment.bytes.size();
  }
  if (total > kMaxAttachmentBytes) return invalid(kTooLarge);
  // Clients may choose only none, a2a or file; the "password" type is set internally by
  // send_password.
  if (message.encryption_type != "" && message.encryption_type != "a2a" && message.encryption_type != "file") {
    return invalid("encryptionType must be a2a or file");
  }
  return std::nullopt;
}

Outcome<std::vector<MailSubmit::Recipient>> MailSubmit::resolve(const OutgoingMessage& message) {
  std::vector<Recipient> recipients;
  const bool a2a = message.encryption_type == "a2a";
  for (const auto* list : {&message.to, &message.cc, &message.bcc}) {
    for (const auto& participant : *list) {
      Recipient recipient{participant.address, participant.name, participant.secret, std::nullopt};
      const auto at = participant.address.rfind('@');
      // rfind finds the last '@'; a domain equal to the service's, in any case, makes the
      // recipient local.
      if (ascii_lower(participant.address.substr(at + 1)) == ascii_lower(mail_domain_)) {
        recipient.local = store_.find_address_by_local_part(ascii_lower(participant.address.substr(0, at)));
        // An inactive local address is refused in the same way as one that does not exist.
        if (!recipient.local || !recipient.local->active) {
          return invalid("No such recipient: " + participant.address);
        }
      }
      // a2a needs every recipient to be local and to come with a secret; one external recipient
      // fails the whole message.
      if (a2a && (!recipient.local || recipient.secret.empty())) {
        return invalid("Encrypted messages go to accounts of this service only, each with a secret");
      }
      recipients.push_back(std::move(recipient));
    }
  }
  return recipients;
}

// Replies join the answered message's conversation; a forward starts a new one.
std::string MailSubmit::thread_of(AccountId account_id, const OutgoingMessage& message) {
  // A reply whose answered message can no longer be found also starts a new thread.
  if (message.reference && message.reference->action != "forward") {
    if (const auto answered = mail_.find_message(account_id, message.reference->message)) return answered->thread;
  }
  return random_hex(12);
}

Outcome<MessageRef> MailSubmit::send(AccountId account_id, const OutgoingMessage& message) {
  if (auto problem = message_problem(message, false)) return *problem;
  // a2a also needs the sender's own secret, which is stored on the Sent copy.
  if (message.encryption_type == "a2a" && message.from.secret.empty()) return invalid("from needs a secret");
  const auto sender = sender_address(account_id, message.from.address);
  if (!sender) return sender.failure();
  const auto recipients = resolve(message);
  if (!recipients) return recipients.failure();

  return deliver(account_id, *sender, message, *recipients, false);
}

// Shared by send and automatic replies; the caller has already validated the message and resolved
// the recipients.
MessageRef MailSubmit::deliver(AccountId account_id, const Address& sender, const OutgoingMessage& message,
                               const std::vector<Recipient>& recipients, bool is_autoreply) {
  const auto now = unix_now();
  Delivery delivery;
  delivery.attachments = stored_attachments(message);
  const auto record = shared_record(message, delivery.attachments, thread_of(account_id, message), now);

  // The submitter's copy keeps bcc, is already seen, carries the sender's secret and goes to Sent
  // as the first copy.
  auto own = record;
  own.seen = true;
  own.secret = message.from.secret;
  own.address_id = sender.id;
  delivery.copies.push_back({account_id, kSentPath, own, search_text(message, record, true)});

  std::vector<std::string> delivered;
  for (const auto& recipient : recipients) {
    delivery.correspondents.push_back({account_id, ascii_lower(recipient.address), recipient.name});
    // External recipients get no stored copy, only an outbound entry queued with the submitter's
    // copy.
    if (!recipient.local) {
      delivery.outbound.push_back({account_id, recipient.address, std::nullopt});
      continue;
    }
    // Each local address gets one copy: an address listed in both to and cc is stored once, though
    // each listing still records a correspondent.
    if (std::find(delivered.begin(), delivered.end(), recipient.local->id) != delivered.end()) continue;
    delivered.push_back(recipient.local->id);
    auto copy = record;
    // Recipient copies hide bcc and carry only their own reader's secret.
    copy.bcc = "[]";
    copy.secret = recipient.secret;
    copy.address_id = recipient.local->id;
    delivery.copies.push_back({recipient.local->account_id, kInboxPath, copy, search_text(message, record, false)});
    // The receiving account records the sender as a correspondent too.
    delivery.correspondents.push_back(
        {recipient.local->account_id, ascii_lower(message.from.address), message.from.name});
  }
  const auto stored = mail_.deliver(delivery, now);
  // Automatic replies run after the delivery is stored, and never for an automatic reply itself,
  // so a reply never triggers further replies.
  if (!is_autoreply) send_autoreplies(delivery, now);
  // The first reference belongs to the submitter's Sent copy.
  return stored.front();
}

Outcome<MessageRef> MailSubmit::save_draft(AccountId account_id, const OutgoingMessage& message) {
  if (auto problem = message_problem(message, true)) return *problem;
  const auto sender = sender_address(account_id, message.from.address);
  if (!sender) return sender.failure();
  const auto drafts = mail_.find_mailbox_by_path(account_id, kDraftsPath);
  // A draft needs the account's Drafts mailbox, whose id locates the draft being replaced.
  if (!drafts) return not_found("No Drafts mailbox");

  const auto now = unix_now();
  Delivery delivery;
  delivery.attachments = stored_attachments(message);
  auto record = shared_record(message, delivery.attachments, thread_of(account_id, message), now);
  record.seen = true;
  record.secret = message.from.secret;
  record.address_id = sender->id;
  // Drafts produce one copy only, with no recipient copies, outbound mail or correspondents.
  delivery.copies.push_back({account_id, kDraftsPath, record, search_text(message, record, true)});
  // replace_draft_id is read as a uid inside Drafts.
  if (message.replace_draft_id) delivery.replaces_draft = MessageRef{drafts->id, *message.replace_draft_id};
  // Only replies, not forwards, give the answered message a pointer to this draft.
  if (message.reference && message.reference->action != "forward") delivery.answers = message.reference->message;
  return mail_.deliver(delivery, now).front();
}

Outcome<StoredMessage> MailSubmit::send_password(AccountId account_id, const PasswordMessage& protected_message) {
  const auto& message = protected_message.message;
  if (auto problem = message_problem(message, false)) return *problem;
  if (!message.attachments.empty()) return invalid("Password-protected messages carry no attachments");
  const auto expires_at = parse_iso_time(protected_message.expired_at);
  const auto now = unix_now();
  // An expiry equal to now is already refused; it must lie strictly ahead.
  if (!expires_at || *expires_at <= now) return invalid("expiredAt must be a date-time in the future");
  const auto sender = sender_address(account_id, message.from.address);
  if (!sender) return sender.failure();
  const auto recipients = resolve(message);
  if (!recipients) return recipients.failure();

  // The key is random; the sender is lowercased so reply_password can compare it with a lowercased
  // to.
  EncryptedContent content{
      random_hex(16),         account_id, ascii_lower(message.from.address), {}, protected_message.content,
      protected_message.hint, *expires_at};
  // The readable body travels only inside the encrypted content.
  auto stored_message = message;
  stored_message.html.clear();
  stored_message.text.clear();
  stored_message.encryption_type = "password";
  // With html and text cleared and the type set to password, the record gets no intro and
  // search_text indexes no body.
  auto record = shared_record(stored_message, {}, thread_of(account_id, message), now);
  // Every copy carries the key, the expiry text as the client sent it, and the hint.
  record.encrypted_content =
      nlohmann::json{{"key", content.key}, {"expiredAt", protected_message.expired_at}, {"hint", content.hint}}.dump();

  Delivery delivery;
  auto own = record;
  own.seen = true;
  own.address_id = sender->id;
  delivery.copies.push_back({account_id, kSentPath, own, search_text(stored_message, record, true)});
  for (const auto& recipient : *recipients) {
    // Every recipient, local or external, is listed so reply_password can check who may answer.
    content.recipients.push_back(ascii_lower(recipient.address));
    delivery.correspondents.push_back({account_id, ascii_lower(recipient.address), recipient.name});
    if (!recipient.local) {
      // Each external recipient's outbound entry gets a link token carrying the key, the sender
      // and that recipient's own address.
      const auto token = crypto::encode_link_token({content.key, message.from.address, recipient.address});
      delivery.outbound.push_back({account_id, recipient.address, token});
      continue;
    }
    auto copy = record;
    copy.bcc = "[]";
    copy.address_id = recipient.local->id;
    delivery.copies.push_back(
        {recipient.local->account_id, kInboxPath, copy, search_text(stored_message, record, false)});
  }
  delivery.encrypted_content = std::move(content);
  const auto stored = mail_.deliver(delivery, now);
  // The Sent copy is read back so the caller also gets the store's read-only fields.
  auto sent = mail_.find_message(account_id, stored.front());
  if (!sent) return not_found("The sent message is gone");
  return std::move(*sent);
}

Outcome<ServedContent> MailSubmit::encrypted_content(const std::string& key) {
  const auto content = mail_.find_encrypted_content(key);
  // Missing and expired content look the same to the caller; an expiry of exactly now counts as
  // expired.
  if (!content || content->expires_at <= unix_now()) return not_found("The message has expired or does not exist");
  return ServedContent{content->content, content->hint};
}

Outcome<Done> MailSubmit::reply_password(const PasswordReply& reply) {
  const auto content = mail_.find_encrypted_content(reply.key);
  if (!content || content->expires_at <= unix_now()) return not_found("The message has expired or does not exist");
  // Both checks compare lowercased text: from against the stored recipients, to against the stored
  // sender.
  const auto from = ascii_lower(reply.from);
  if (std::find(content->recipients.begin(), content->recipients.end(), from) == content->recipients.end() ||
      ascii_lower(reply.to) != content->sender) {
    return Failure{Fault::kForbidden, "Invalid reply", "Only a recipient may answer, and only to the sender"};
  }
  const auto at = content->sender.rfind('@');
  // Looks up the sender's local part; an address that is now absent or held by another account
  // counts as gone.
  const auto receiving = store_.find_address_by_local_part(content->sender.substr(0, at));
  if (!receiving || receiving->account_id != content->account_id) return not_found("The sender is gone");

  OutgoingMessage message;
  // No secret is stored, and the address doubles as the name.
  message.from = {reply.from, reply.from, ""};
  message.to = {{reply.to, reply.to, ""}};
  message.subject = reply.subject;
  message.html = reply.html;
  const auto now = unix_now();
  auto record = shared_record(message, {}, random_hex(12), now);
  record.address_id = receiving->id;
  Delivery delivery;
  // The only copy goes to the original sender's inbox; nothing is stored for the replier.
  delivery.copies.push_back({content->account_id, kInboxPath, record, search_text(message, record, false)});
  delivery.correspondents.push_back({content->account_id, from, reply.from});
  mail_.deliver(delivery, now);
  return Done{};
}

}  // namespace velmor::server
