// Submitting mail: the sender's copy in Sent, delivery to every recipient on the mail domain, the
// outbound queue for other domains, reply drafts, password-protected contents and automatic replies.
//
// Thread-safety: every method may be called from many threads at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "mail_store.h"
#include "outcome.h"
#include "store.h"

namespace velmor::server {

struct OutgoingParticipant {
  std::string address;
  std::string name;
  std::string secret;  // "a2a" only: the message key wrapped for this party
};

struct OutgoingAttachment {
  std::string filename;
  std::string content_type;
  std::string disposition;  // "attachment" or "inline"
  std::string cid;
  std::string bytes;
};

struct OutgoingReference {
  std::string action;  // "reply", "replyAll" or "forward"
  MessageRef message;
};

struct OutgoingMessage {
  OutgoingParticipant from;
  std::vector<OutgoingParticipant> to;
  std::vector<OutgoingParticipant> cc;
  std::vector<OutgoingParticipant> bcc;
  std::string subject;
  std::string html;
  std::string text;
  bool encrypted = false;
  std::string encryption_type;  // "", "a2a" or "file"
  std::vector<OutgoingAttachment> attachments;
  std::optional<OutgoingReference> reference;
  std::optional<Uid> replace_draft_id;
};

// The message as sent to the password submit; `content` is its encrypted form, served by key.
struct PasswordMessage {
  OutgoingMessage message;
  std::string content;
  std::string hint;
  std::string expired_at;  // as the client wrote it
};

struct PasswordReply {
  std::string key;
  std::string from;
  std::string to;
  std::string subject;
  std::string html;
};

struct ServedContent {
  std::string content;
  std::string hint;
};

class MailSubmit {
 public:
  static constexpr std::size_t kMaxAttachmentBytes = 25 * 1024 * 1024;
  static constexpr std::size_t kMaxRecipients = 500;
  static constexpr const char* kTooLarge = "Attachments may take up to 25 MB in all";

  MailSubmit(Store& store, MailStore& mail, std::string mail_domain);

  // The sender's copy in Sent.
  Outcome<MessageRef> send(AccountId account_id, const OutgoingMessage& message);
  // A new draft, in place of replace_draft_id when given; a reply draft becomes the answered
  // message's draft reference.
  Outcome<MessageRef> save_draft(AccountId account_id, const OutgoingMessage& message);
  Outcome<StoredMessage> send_password(AccountId account_id, const PasswordMessage& message);
  // kNotFound for an unknown key and once the content has expired.
  Outcome<ServedContent> encrypted_content(const std::string& key);
  // Accepted only from a recipient of the content, and only to its sender.
  Outcome<Done> reply_password(const PasswordReply& reply);

 private:
  struct Recipient {
    std::string address;
    std::string name;
    std::string secret;
    std::optional<Address> local;  // the receiving address on the mail domain
  };

  Outcome<Address> sender_address(AccountId account_id, const std::string& address);
  Outcome<std::vector<Recipient>> resolve(const OutgoingMessage& message);
  std::optional<Failure> message_problem(const OutgoingMessage& message, bool draft);
  std::string thread_of(AccountId account_id, const OutgoingMessage& message);
  // Stores the sender's copy in Sent and the recipients' copies; automatic replies answer it unless
  // it is one itself.
  MessageRef deliver(AccountId account_id, const Address& sender, const OutgoingMessage& message,
                     const std::vector<Recipient>& recipients, bool is_autoreply);
  void send_autoreplies(const Delivery& delivery, std::int64_t now);

  Store& store_;
  MailStore& mail_;
  std::string mail_domain_;
};

}  // namespace velmor::server
