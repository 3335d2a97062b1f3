// Addresses, settings records and short-address reservations of SqliteStore.
#include <string>

#include "decimal_id.h"
#include "sqlite_store.h"

namespace velmor::server {

namespace {

// Column order must match the indexes read_address uses; the trailing space lets callers append a
// WHERE clause.
const std::string kAddressColumns =
    "SELECT id, account_id, local_part, name, note, active, main, public_key, derive_path, subscription_ended, "
    "price_id FROM addresses ";

// The numeric rowid becomes a decimal string id, which owned_address and delete_address turn back
// into a number with parse_decimal_id. The nullable columns note, derive_path, subscription_ended
// and price_id come back as optionals.
Address read_address(const SqliteStatement& row) {
  Address address;
  address.id = std::to_string(row.integer(0));
  address.account_id = row.integer(1);
  address.local_part = row.text(2);
  address.name = row.text(3);
  address.note = row.optional_text(4);
  address.active = row.integer(5) != 0;
  address.main = row.integer(6) != 0;
  address.public_key = row.text(7);
  address.derive_path = row.optional_integer(8);
  address.subscription_ended = row.optional_integer(9);
  address.price_id = row.optional_text(10);
  return address;
}

// Positional, matching the identical column list selected in find_reservation and pay_reservation.
Reservation read_reservation(const SqliteStatement& row) {
  Reservation reservation;
  reservation.id = row.text(0);
  reservation.account_id = row.integer(1);
  reservation.local_part = row.text(2);
  reservation.name = row.text(3);
  reservation.public_key = row.text(4);
  reservation.derive_path = row.integer(5);
  reservation.price_id = row.text(6);
  reservation.period_days = row.integer(7);
  reservation.success_url = row.text(8);
  reservation.cancel_url = row.text(9);
  reservation.state = row.text(10);
  reservation.expires_at = row.integer(11);
  return reservation;
}

}  // namespace

// The main address comes first (main DESC), then the others in id order.
std::vector<Address> SqliteStore::list_addresses(AccountId account_id) {
  std::lock_guard lock(mutex_);
  auto row = db_.prepare(kAddressColumns + "WHERE account_id = ? ORDER BY main DESC, id");
  row.bind_all(account_id);
  std::vector<Address> addresses;
  while (row.step()) addresses.push_back(read_address(row));
  return addresses;
}

// Caller holds mutex_. An id that does not parse as a decimal number returns nothing without
// querying. The account_id condition keeps one account from reading or changing another's address
// through this helper.
std::optional<Address> SqliteStore::owned_address(AccountId account_id, const std::string& id) {
  const auto number = parse_decimal_id(id);
  if (!number) return std::nullopt;
  auto row = db_.prepare(kAddressColumns + "WHERE id = ? AND account_id = ?");
  row.bind_all(*number, account_id);
  if (!row.step()) return std::nullopt;
  return read_address(row);
}

std::optional<Address> SqliteStore::find_address(AccountId account_id, const std::string& id) {
  std::lock_guard lock(mutex_);
  return owned_address(account_id, id);
}

std::optional<Address> SqliteStore::find_address_by_local_part(const std::string& local_part) {
  std::lock_guard lock(mutex_);
  auto row = db_.prepare(kAddressColumns + "WHERE local_part = ?");
  row.bind_all(local_part);
  if (!row.step()) return std::nullopt;
  return read_address(row);
}

// Inside one transaction, a taken name yields kTaken and an account at its limit yields
// kLimitReached, as does a missing account row. Otherwise the alias is inserted and the counter
// incremented together. For example, with free_alias_limit 3, a counter of 3 is refused, while a
// counter of 2 inserts the alias and becomes 3.
AliasClaim SqliteStore::create_alias(const NewAlias& alias, std::int64_t now) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  if (!name_free_locked(alias.local_part, now, "")) return {NameClaim::kTaken, {}};
  auto count = db_.prepare("SELECT free_aliases_created FROM accounts WHERE id = ?");
  count.bind_all(alias.account_id);
  if (!count.step() || count.integer(0) >= alias.free_alias_limit) return {NameClaim::kLimitReached, {}};
  db_.prepare(
         "INSERT INTO addresses (account_id, local_part, name, public_key, derive_path, created_at) "
         "VALUES (?, ?, ?, ?, ?, ?)")
      .bind_all(alias.account_id, alias.local_part, alias.name, alias.public_key, alias.derive_path, now)
      .run();
  const auto id = db_.last_insert_id();
  db_.prepare("UPDATE accounts SET free_aliases_created = free_aliases_created + 1 WHERE id = ?")
      .bind_all(alias.account_id)
      .run();
  transaction.commit();
  return {NameClaim::kClaimed, std::to_string(id)};
}

// Merges the given fields into the stored row and writes name, note and active back together.
// found->id came from read_address, so parsing it again cannot fail. Renaming the main address
// also renames the account, mirroring update_profile.
std::optional<Address> SqliteStore::update_address(AccountId account_id, const std::string& id,
                                                   const AddressChange& change) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  auto found = owned_address(account_id, id);
  if (!found) return std::nullopt;
  if (change.name) found->name = *change.name;
  if (change.note) found->note = *change.note;
  if (change.active) found->active = *change.active;
  db_.prepare("UPDATE addresses SET name = ?, note = ?, active = ? WHERE id = ?")
      .bind_all(found->name, found->note, found->active, *parse_decimal_id(found->id))
      .run();
  if (found->main && change.name) {
    db_.prepare("UPDATE accounts SET name = ? WHERE id = ?").bind_all(found->name, account_id).run();
  }
  transaction.commit();
  return found;
}

// main = 0 means the main address is never deleted. False covers a malformed id, an unknown id,
// another account's address and the main address.
bool SqliteStore::delete_address(AccountId account_id, const std::string& id) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  const auto number = parse_decimal_id(id);
  if (!number) return false;
  db_.prepare("DELETE FROM addresses WHERE id = ? AND account_id = ? AND main = 0").bind_all(*number, account_id).run();
  const bool deleted = db_.changes() == 1;
  transaction.commit();
  return deleted;
}

// The record is returned as stored text; nothing means the account never set one.
std::optional<std::string> SqliteStore::autoreply(AccountId account_id) {
  std::lock_guard lock(mutex_);
  auto row = db_.prepare("SELECT record FROM autoreplies WHERE account_id = ?");
  row.bind_all(account_id);
  if (!row.step()) return std::nullopt;
  return row.text(0);
}

// Keeps one record per account, inserting it the first time and replacing it afterwards.
void SqliteStore::set_autoreply(AccountId account_id, const std::string& record) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  db_.prepare(
         "INSERT INTO autoreplies (account_id, record) VALUES (?1, ?2) "
         "ON CONFLICT (account_id) DO UPDATE SET record = ?2")
      .bind_all(account_id, record)
      .run();
  transaction.commit();
}

// Upserts on (account_id, device_id), so re-registering a device overwrites its token, platform
// and notification setting.
void SqliteStore::put_device(AccountId account_id, const Device& device, std::int64_t now) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  db_.prepare(
         "INSERT INTO devices (account_id, device_id, push_token, platform, notifications, updated_at) "
         "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (account_id, device_id) DO UPDATE SET "
         "push_token = ?3, platform = ?4, notifications = ?5, updated_at = ?6")
      .bind_all(account_id, device.device_id, device.push_token, device.platform, device.notifications, now)
      .run();
  transaction.commit();
}

// Refuses a taken name; otherwise holds the name as an 'open' reservation until expires_at, which
// blocks other claims via name_free_locked.
bool SqliteStore::create_reservation(const Reservation& reservation, std::int64_t now) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  if (!name_free_locked(reservation.local_part, now, "")) return false;
  db_.prepare(
         "INSERT INTO reservations (id, account_id, local_part, name, public_key, derive_path, price_id, "
         "period_days, success_url, cancel_url, state, expires_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'open', ?)")
      .bind_all(reservation.id, reservation.account_id, reservation.local_part, reservation.name,
                reservation.public_key, reservation.derive_path, reservation.price_id, reservation.period_days,
                reservation.success_url, reservation.cancel_url, reservation.expires_at)
      .run();
  transaction.commit();
  return true;
}

std::optional<Reservation> SqliteStore::find_reservation(const std::string& id) {
  std::lock_guard lock(mutex_);
  auto row = db_.prepare(
      "SELECT id, account_id, local_part, name, public_key, derive_path, price_id, period_days, success_url, "
      "cancel_url, state, expires_at FROM reservations WHERE id = ?");
  row.bind_all(id);
  if (!row.step()) return std::nullopt;
  return read_reservation(row);
}

// Only an open, unexpired reservation can be paid. The name is checked again, excluding this
// reservation's own hold, so a competing address or open reservation yields kTaken. The new
// address records subscription_ended as ended, and the reservation becomes 'paid' in the same
// transaction.
PaymentResult SqliteStore::pay_reservation(const std::string& id, std::int64_t now, std::int64_t ended) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  auto row = db_.prepare(
      "SELECT id, account_id, local_part, name, public_key, derive_path, price_id, period_days, success_url, "
      "cancel_url, state, expires_at FROM reservations WHERE id = ? AND state = 'open' AND expires_at > ?");
  row.bind_all(id, now);
  if (!row.step()) return PaymentResult::kNotOpen;
  const auto reservation = read_reservation(row);
  if (!name_free_locked(reservation.local_part, now, reservation.id)) return PaymentResult::kTaken;
  db_.prepare(
         "INSERT INTO addresses (account_id, local_part, name, public_key, derive_path, subscription_ended, "
         "price_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
      .bind_all(reservation.account_id, reservation.local_part, reservation.name, reservation.public_key,
                reservation.derive_path, ended, reservation.price_id, now)
      .run();
  db_.prepare("UPDATE reservations SET state = 'paid' WHERE id = ?").bind_all(id).run();
  transaction.commit();
  return PaymentResult::kPaid;
}

// Only an open, unexpired reservation can be cancelled. True exactly when one row changed, so
// cancelling twice returns false the second time.
bool SqliteStore::cancel_reservation(const std::string& id, std::int64_t now) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_);
  db_.prepare("UPDATE reservations SET state = 'cancelled' WHERE id = ? AND state = 'open' AND expires_at > ?")
      .bind_all(id, now)
      .run();
  const bool cancelled = db_.changes() == 1;
  transaction.commit();
  return cancelled;
}

}  // namespace velmor::server
