// The mail half of the service's storage: mailboxes, message copies with their attachments and search
// text, password-protected contents, the outbound queue, correspondents and automatic-reply marks. The
// same rules as Store (store.h): every write is one transaction, engine failures throw StorageError,
// every lookup is limited to the calling account, and every method may be called from many threads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store.h"

namespace velmor::server {

using MailboxId = std::int64_t;
using Uid = std::int64_t;

struct Mailbox {
  MailboxId id = 0;
  std::string path;
  std::int64_t total = 0;
  std::int64_t unseen = 0;
};

enum class MailboxWrite { kDone, kNotFound, kTaken };

// A message as the API names it: its mailbox and its number there.
struct MessageRef {
  MailboxId mailbox = 0;
  Uid uid = 0;
};

struct AttachmentInfo {
  std::string id;
  std::string filename;
  std::string content_type;
  std::int64_t size = 0;
  std::string disposition;  // "attachment" or "inline"
  std::string cid;          // inline parts only
};

struct AttachmentFile {
  AttachmentInfo info;
  std::string bytes;
};

// One account's copy of a message. Participants are JSON texts ({address, name} and lists of them)
// without any secret: a copy carries only its reader's key in `secret`.
struct StoredMessage {
  MailboxId mailbox = 0;
  Uid uid = 0;
  std::string thread;
  std::optional<std::string> address_id;  // the receiving address of an incoming copy
  std::string from = "{}";
  std::string to = "[]";
  std::string cc = "[]";
  std::string bcc = "[]";
  std::string subject;
  std::string intro;
  std::string html;
  std::string text;
  std::string date;
  std::int64_t idate = 0;
  bool seen = false;
  bool flagged = false;
  bool encrypted = false;
  std::string encryption_type;
  std::string secret;
  std::optional<std::string> encrypted_content;  // JSON {key, expiredAt, hint}
  std::optional<MessageRef> draft_reference;     // read only: the reply draft that answers this one
  std::int64_t thread_size = 1;                  // read only
  std::vector<AttachmentInfo> attachments;       // read only
};

// Where a page ends: the idate and uid of its last message.
struct ListCursor {
  std::int64_t idate = 0;
  Uid uid = 0;
};

struct MessageQuery {
  MailboxId mailbox = 0;
  std::string search;               // a substring of the indexed text; empty: every message
  std::optional<ListCursor> after;  // the messages after this one
  int limit = 50;
};

struct MessagePage {
  std::int64_t total = 0;
  std::vector<StoredMessage> messages;
};

// The messages a change applies to: single ones and whole conversations.
struct MessageSelection {
  std::vector<MessageRef> batch;
  std::vector<std::string> threads;
};

struct MessageChange {
  std::optional<bool> seen;
  std::optional<bool> flagged;
  bool detach_draft_reference = false;
};

struct NewCopy {
  AccountId account_id = 0;
  std::string mailbox_path;  // the copy goes into the account's mailbox of this path
  StoredMessage message;     // mailbox and uid are given by the store
  std::string search_text;
};

struct Correspondent {
  AccountId account_id = 0;
  std::string address;
  std::string name;
};

struct OutboundMail {
  AccountId account_id = 0;
  std::string recipient;
  std::optional<std::string> link_token;
};

struct EncryptedContent {
  std::string key;
  AccountId account_id = 0;  // the sender's account
  std::string sender;        // the sender's address
  std::vector<std::string> recipients;
  std::string content;
  std::string hint;
  std::int64_t expires_at = 0;
};

// Everything one submit stores, in one transaction. The first copy is the one that outbound mail and
// draft references point at: the submitter's own.
struct Delivery {
  std::vector<NewCopy> copies;
  std::vector<AttachmentFile> attachments;  // stored with every copy
  std::optional<EncryptedContent> encrypted_content;
  std::vector<OutboundMail> outbound;  // queued with the submitter's copy
  std::vector<Correspondent> correspondents;
  // A draft: the one it replaces is deleted, and the answered message points at the new one.
  std::optional<MessageRef> replaces_draft;
  std::optional<MessageRef> answers;
};

class MailStore {
 public:
  virtual ~MailStore() = default;

  virtual std::vector<Mailbox> list_mailboxes(AccountId account_id) = 0;
  virtual std::optional<Mailbox> find_mailbox(AccountId account_id, MailboxId id) = 0;
  virtual std::optional<Mailbox> find_mailbox_by_path(AccountId account_id, const std::string& path) = 0;
  // nullopt when the account has a mailbox of that path already.
  virtual std::optional<Mailbox> create_mailbox(AccountId account_id, const std::string& path, std::int64_t now) = 0;
  virtual MailboxWrite rename_mailbox(AccountId account_id, MailboxId id, const std::string& path) = 0;
  // Removes the mailbox with its messages.
  virtual bool delete_mailbox(AccountId account_id, MailboxId id) = 0;

  // Newest first by idate, then uid; nullopt when the mailbox is not the account's.
  virtual std::optional<MessagePage> list_messages(AccountId account_id, const MessageQuery& query) = 0;
  virtual std::optional<StoredMessage> find_message(AccountId account_id, MessageRef ref) = 0;
  virtual std::optional<AttachmentFile> find_attachment(AccountId account_id, MessageRef ref,
                                                        const std::string& attachment_id) = 0;
  // Every copy of the conversation in the account, oldest first.
  virtual std::vector<StoredMessage> thread_messages(AccountId account_id, const std::string& thread) = 0;
  virtual void update_messages(AccountId account_id, const MessageSelection& selection,
                               const MessageChange& change) = 0;
  // Each selected message gets the next uid of the destination; where each one went, in order.
  // nullopt when the destination is not the account's.
  virtual std::optional<std::vector<MessageRef>> move_messages(AccountId account_id, const MessageSelection& selection,
                                                               MailboxId destination) = 0;
  virtual bool delete_message(AccountId account_id, MessageRef ref) = 0;

  // Stores every copy; where each copy went, in order.
  virtual std::vector<MessageRef> deliver(const Delivery& delivery, std::int64_t now) = 0;
  virtual std::optional<EncryptedContent> find_encrypted_content(const std::string& key) = 0;
  virtual std::vector<OutboundMail> outbound_mail(AccountId account_id) = 0;

  // Correspondents whose address or name begins with the prefix, most recent first.
  virtual std::vector<Correspondent> suggestions(AccountId account_id, const std::string& prefix, int limit) = 0;
  // Records an automatic reply to the sender for the period; false when one was recorded already.
  virtual bool mark_autoreplied(AccountId account_id, const std::string& sender, const std::string& period) = 0;
};

}  // namespace velmor::server
