// The service's storage, behind an interface so that another engine can take SQLite's place. Every
// method that writes runs in one transaction: it happens whole or not at all. Times are Unix seconds.
//
// Expected outcomes (a record missing, a name taken) come back as values. A failure of the engine
// itself (disk full, corrupt file) throws StorageError, which the HTTP adapter answers with 500.
//
// Thread-safety: every method may be called from many threads at once.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmor::server {

using AccountId = std::int64_t;

struct StorageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Account {
  AccountId id = 0;
  std::string username;  // the main address's local part, lower case
  std::string name;
  std::string password_hash;          // argon2id PHC string of the password digest
  std::string encrypted_seed_phrase;  // as the client made it
  std::string public_key;             // main public key, compressed "0x" + 66 hex digits
  std::string time_format = "24h";
  std::string timezone;
  bool timezone_auto = true;
  std::string authenticator_app;
  std::string hidden_aliases = "[]";     // JSON list of address ids
  std::string mailbox_positions = "[]";  // JSON list of {index, id}
  bool required_2fa = false;
  std::string totp_secret;          // sealed (secret_box.h); empty while two-factor is off
  std::string totp_pending_secret;  // sealed; set up but not yet verified
  std::int64_t totp_last_step = 0;  // the last accepted code's time step: a code counts once
  int free_aliases_created = 0;     // deleted aliases still count
};

struct NewAccount {
  std::string username;
  std::string name;
  std::string password_hash;
  std::string encrypted_seed_phrase;
  std::string public_key;
  std::vector<std::string> mailboxes;  // paths of the mailboxes every account starts with
};

// The profile fields an account may change; absent ones stay as they are.
struct ProfileChange {
  std::optional<std::string> name;
  std::optional<std::string> time_format;
  std::optional<bool> timezone_auto;
  std::optional<std::string> timezone;
  std::optional<std::string> authenticator_app;
  std::optional<std::string> hidden_aliases;
  std::optional<std::string> mailbox_positions;
};

struct Session {
  std::string id;
  AccountId account_id = 0;
  std::string user_agent;
  std::string country;
  std::int64_t last_activity = 0;
  std::int64_t expires_at = 0;
};

struct NewSession {
  std::string id;
  std::string token_hash;  // SHA-256 of the bearer token; the token itself is never stored
  AccountId account_id = 0;
  std::string user_agent;
  std::string country;
  std::int64_t now = 0;
  std::int64_t expires_at = 0;
};

struct Address {
  std::string id;
  AccountId account_id = 0;
  std::string local_part;
  std::string name;
  std::optional<std::string> note;
  bool active = true;
  bool main = false;
  std::string public_key;
  std::optional<std::int64_t> derive_path;
  std::optional<std::int64_t> subscription_ended;  // paid short addresses only
  std::optional<std::string> price_id;
};

struct NewAlias {
  AccountId account_id = 0;
  std::string local_part;
  std::string name;
  std::string public_key;
  std::int64_t derive_path = 0;
  int free_alias_limit = 0;  // the alias is refused once the account has created this many
};

struct AddressChange {
  std::optional<std::string> name;
  std::optional<std::optional<std::string>> note;  // a present nullopt clears the note
  std::optional<bool> active;
};

struct Device {
  std::string device_id;
  std::string push_token;
  std::string platform;
  std::string notifications;  // JSON object
};

struct Reservation {
  std::string id;
  AccountId account_id = 0;
  std::string local_part;
  std::string name;
  std::string public_key;
  std::int64_t derive_path = 0;
  std::string price_id;
  std::int64_t period_days = 0;
  std::string success_url;
  std::string cancel_url;
  std::string state;  // "open", "paid" or "cancelled"
  std::int64_t expires_at = 0;
};

enum class NameClaim { kClaimed, kTaken, kLimitReached };

struct AliasClaim {
  NameClaim result = NameClaim::kTaken;
  std::string address_id;  // when claimed
};
enum class PaymentResult { kPaid, kNotOpen, kTaken };

class Store {
 public:
  virtual ~Store() = default;

  // Accounts. create_account also creates the main address and the mailboxes; nullopt when the
  // user name is taken by any address or open reservation.
  virtual bool is_name_free(const std::string& local_part, std::int64_t now) = 0;
  virtual std::optional<AccountId> create_account(const NewAccount& account, std::int64_t now) = 0;
  virtual std::optional<Account> find_account(AccountId id) = 0;
  virtual std::optional<Account> find_account_by_username(const std::string& username) = 0;
  virtual std::optional<Account> find_account_by_public_key(const std::string& public_key) = 0;
  virtual void set_password(AccountId id, const std::string& password_hash) = 0;
  virtual void set_password_and_phrase(AccountId id, const std::string& password_hash,
                                       const std::string& encrypted_seed_phrase) = 0;
  virtual void update_profile(AccountId id, const ProfileChange& change) = 0;
  // Removes the account with everything it owns.
  virtual void delete_account(AccountId id) = 0;

  // Two-factor state.
  virtual void set_totp_pending(AccountId id, const std::string& sealed_secret) = 0;
  // Makes the pending secret the active one and switches two-factor on; step is the code's time step.
  virtual void enable_totp(AccountId id, std::int64_t step) = 0;
  virtual void disable_totp(AccountId id) = 0;
  // Records a used code's time step; false when a code of that step or a later one was used already.
  virtual bool use_totp_step(AccountId id, std::int64_t step) = 0;

  // Sessions, found by the hash of their token. Expired sessions are never returned.
  virtual void create_session(const NewSession& session) = 0;
  virtual std::optional<Session> find_session(const std::string& token_hash, std::int64_t now) = 0;
  virtual void touch_session(const std::string& session_id, std::int64_t now) = 0;
  virtual std::vector<Session> list_sessions(AccountId account_id, std::int64_t now) = 0;
  // Ends those of the given sessions that belong to the account.
  virtual void delete_sessions(AccountId account_id, const std::vector<std::string>& session_ids) = 0;

  // Addresses. Every lookup by id is limited to the owner's addresses.
  virtual std::vector<Address> list_addresses(AccountId account_id) = 0;
  virtual std::optional<Address> find_address(AccountId account_id, const std::string& id) = 0;
  virtual std::optional<Address> find_address_by_local_part(const std::string& local_part) = 0;
  virtual AliasClaim create_alias(const NewAlias& alias, std::int64_t now) = 0;
  virtual std::optional<Address> update_address(AccountId account_id, const std::string& id,
                                                const AddressChange& change) = 0;
  virtual bool delete_address(AccountId account_id, const std::string& id) = 0;

  // Settings records.
  virtual std::optional<std::string> autoreply(AccountId account_id) = 0;
  virtual void set_autoreply(AccountId account_id, const std::string& record) = 0;
  virtual void put_device(AccountId account_id, const Device& device, std::int64_t now) = 0;

  // Short-address reservations and their payment.
  virtual bool create_reservation(const Reservation& reservation, std::int64_t now) = 0;
  virtual std::optional<Reservation> find_reservation(const std::string& id) = 0;
  // Pays an open, unexpired reservation: creates its address with the subscription's end.
  virtual PaymentResult pay_reservation(const std::string& id, std::int64_t now, std::int64_t ended) = 0;
  virtual bool cancel_reservation(const std::string& id, std::int64_t now) = 0;
};

}  // namespace velmor::server
