/*
 * Provides both the account Store and the MailStore over a single SQLite file in the data
 * directory, created and migrated by the constructor. Every write, and several reads, go through
 * the one connection db_, and each public method takes mutex_ itself around it. The private
 * helpers instead expect the caller to already hold mutex_. Other reads lease one of kReaders
 * read-only connections from readers_ and skip the lock. Methods that check and then write, such
 * as claiming a name, do both inside one transaction under the lock.
 */
#pragma once

#include <filesystem>
#include <mutex>

#include "mail_store.h"
#include "sqlite_database.h"
#include "sqlite_readers.h"
#include "store.h"

namespace velmor::server {

// The Store in one SQLite file ("velmor.sqlite3" in the data directory), migrated on opening.
//
// Thread-safety: every method may be called concurrently. Writes go through one connection, serialised
// by a mutex; the reads of every request (session, account, mailboxes, message lists and messages) use
// a few read-only connections beside it, so they neither queue behind each other nor behind a write.
class SqliteStore final : public Store, public MailStore {
 public:
  // Joined to the data directory to form the path that both db_ and readers_ open.
  static constexpr const char* kFileName = "velmor.sqlite3";

  // Throws StorageError when the file cannot be opened or migrated.
  explicit SqliteStore(const std::filesystem::path& data_dir);

  // Only a snapshot answer; claiming methods re-check under their own transaction.
  bool is_name_free(const std::string& local_part, std::int64_t now) override;
  // Returns no id when the username is already taken as an address or by an open reservation.
  std::optional<AccountId> create_account(const NewAccount& account, std::int64_t now) override;
  std::optional<Account> find_account(AccountId id) override;
  std::optional<Account> find_account_by_username(const std::string& username) override;
  std::optional<Account> find_account_by_public_key(const std::string& public_key) override;
  void set_password(AccountId id, const std::string& password_hash) override;
  void set_password_and_phrase(AccountId id, const std::string& password_hash,
                               const std::string& encrypted_seed_phrase) override;
  void update_profile(AccountId id, const ProfileChange& change) override;
  void delete_account(AccountId id) override;

  void set_totp_pending(AccountId id, const std::string& sealed_secret) override;
  void enable_totp(AccountId id, std::int64_t step) override;
  void disable_totp(AccountId id) override;
  // True only for a step later than the last accepted one, so each code is single-use.
  bool use_totp_step(AccountId id, std::int64_t step) override;

  void create_session(const NewSession& session) override;
  // Treats a session as missing once expires_at is not after now.
  std::optional<Session> find_session(const std::string& token_hash, std::int64_t now) override;
  void touch_session(const std::string& session_id, std::int64_t now) override;
  std::vector<Session> list_sessions(AccountId account_id, std::int64_t now) override;
  void delete_sessions(AccountId account_id, const std::vector<std::string>& session_ids) override;

  std::vector<Address> list_addresses(AccountId account_id) override;
  std::optional<Address> find_address(AccountId account_id, const std::string& id) override;
  std::optional<Address> find_address_by_local_part(const std::string& local_part) override;
  AliasClaim create_alias(const NewAlias& alias, std::int64_t now) override;
  std::optional<Address> update_address(AccountId account_id, const std::string& id,
                                        const AddressChange& change) override;
  // Never deletes an account's main address; returns false then, or for an id that is not the
  // caller's.
  bool delete_address(AccountId account_id, const std::string& id) override;

  std::optional<std::string> autoreply(AccountId account_id) override;
  void set_autoreply(AccountId account_id, const std::string& record) override;
  void put_device(AccountId account_id, const Device& device, std::int64_t now) override;

  bool create_reservation(const Reservation& reservation, std::int64_t now) override;
  std::optional<Reservation> find_reservation(const std::string& id) override;
  // Reports kNotOpen, kTaken or kPaid, and creates the address only for kPaid.
  PaymentResult pay_reservation(const std::string& id, std::int64_t now, std::int64_t ended) override;
  bool cancel_reservation(const std::string& id, std::int64_t now) override;

  std::vector<Mailbox> list_mailboxes(AccountId account_id) override;
  std::optional<Mailbox> find_mailbox(AccountId account_id, MailboxId id) override;
  std::optional<Mailbox> find_mailbox_by_path(AccountId account_id, const std::string& path) override;
  std::optional<Mailbox> create_mailbox(AccountId account_id, const std::string& path, std::int64_t now) override;
  MailboxWrite rename_mailbox(AccountId account_id, MailboxId id, const std::string& path) override;
  bool delete_mailbox(AccountId account_id, MailboxId id) override;

  std::optional<MessagePage> list_messages(AccountId account_id, const MessageQuery& query) override;
  std::optional<StoredMessage> find_message(AccountId account_id, MessageRef ref) override;
  std::optional<AttachmentFile> find_attachment(AccountId account_id, MessageRef ref,
                                                const std::string& attachment_id) override;
  std::vector<StoredMessage> thread_messages(AccountId account_id, const std::string& thread) override;
  void update_messages(AccountId account_id, const MessageSelection& selection, const MessageChange& change) override;
  std::optional<std::vector<MessageRef>> move_messages(AccountId account_id, const MessageSelection& selection,
                                                       MailboxId destination) override;
  bool delete_message(AccountId account_id, MessageRef ref) override;

  std::vector<MessageRef> deliver(const Delivery& delivery, std::int64_t now) override;
  std::optional<EncryptedContent> find_encrypted_content(const std::string& key) override;
  std::vector<OutboundMail> outbound_mail(AccountId account_id) override;

  std::vector<Correspondent> suggestions(AccountId account_id, const std::string& prefix, int limit) override;
  bool mark_autoreplied(AccountId account_id, const std::string& sender, const std::string& period) override;

 private:
  // Callers hold mutex_.
  bool name_free_locked(const std::string& local_part, std::int64_t now, const std::string& except_reservation);
  // Returns nothing for an id that is not decimal or for an address owned by another account.
  std::optional<Address> owned_address(AccountId account_id, const std::string& id);
  std::vector<std::int64_t> selected_rows(AccountId account_id, const MessageSelection& selection);
  Uid take_uid(MailboxId mailbox);

  // Number of read-only connections readers_ keeps open.
  static constexpr int kReaders = 4;

  // Serialises every use of db_, including reads done through it.
  std::mutex mutex_;
  // Must stay declared above readers_: members are initialised in declaration order, whatever
  // order the constructor lists them in.
  SqliteDatabase db_;
  // Opened after db_, which creates the file in WAL mode.
  SqliteReaders readers_;
};

}  // namespace velmor::server
